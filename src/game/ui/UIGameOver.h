#pragma once
// The result screen.
#include "game/Engine.h"

namespace game {

class UIGameOver : public Behaviour {
public:
    static UIGameOver* Instance;
    void Awake() override;
    void OnDestroy() override;
    void ToLayer();
};

}  // namespace game

#pragma once
// The start-up scene's script: after a little over two seconds it loads the game scene.
#include "game/Engine.h"

namespace game {

class Loading : public Behaviour {
public:
    float countTime = 0;
    void Update() override;

private:
    bool requested_ = false;
};

}  // namespace game

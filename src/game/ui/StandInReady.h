#pragma once
// A stand-in for the matching screen until it is built: 3 s after it is shown the match
// starts. There is no assist player yet to teach the guided lessons of a fresh save, so
// the stand-in closes the tutorial as the match starts, as a player may with its close
// button; the match then runs with normal rules.
#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class StandInReady : public Behaviour {
public:
    Text* statusText = nullptr;

    void Awake() override;
    void OnEnable() override;
    void EndPairing();
};

}  // namespace game

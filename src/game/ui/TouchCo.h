#pragma once
// An invisible tap area: nine quick taps in a row (every gap at most 0.5 s) open the
// about panel on the topmost canvas. The count goes on past nine without opening a
// second panel; only a slower tap starts a new series.
#include "game/Engine.h"

namespace game {

class TouchCo : public Behaviour {
public:
    static constexpr float kMaxGap = 0.5f;

    int mNum = 0;                          // taps counted in the current series, less one
    float _laseTime = 0;                   // game time of the previous tap
    const Prefab* _aboutPrefab = nullptr;  // the about panel (scene)

    // Registers TouchDown on the object's button and makes the area invisible.
    void Awake() override;
    void TouchDown();

    // The canvas the about panel opens on: among the scene's enabled canvases on active
    // objects the one with the highest sorting layer, then the highest sorting order; on
    // a full tie the first found.
    static GameObject* TopCanvas();

private:
    static bool InScene(GameObject* g);
};

}  // namespace game

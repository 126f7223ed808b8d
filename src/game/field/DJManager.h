#pragma once
// Places power-up pads on the field: one every SleepTime seconds while fewer than four
// are out (60 % big, 40 % double), and the guided pad of the pad lesson. DJList is what
// the computer players read to aim at pads.
#include <vector>

#include "game/Engine.h"

namespace game {

class DJ;

class DJManager : public Behaviour, public SceneInstance<DJManager> {
public:
    float _lastTime = 0;         // when the spawn timer last fired
    std::vector<DJ*> DJList;     // pads on the field, in order of appearance
    float SleepTime = 0;         // seconds between timed pads; 0 or less: none
    const Prefab* DJPrefab = nullptr;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The pad lesson's guided pad, in the player's half; nothing outside that lesson.
    void HelpDJ();

private:
    // A pad from the pool at `at`, initialised with its type.
    DJ* Place(const Vector3& at, bool big);
};

}  // namespace game

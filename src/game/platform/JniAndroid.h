#pragma once
// The vibration request of the dice and the obstacles. It honours the vibration switch
// and hands the request on to the short-video wrapper, which forms the pattern.
#include "game/Engine.h"

namespace game {

class JniAndroid : public Behaviour, public SceneInstance<JniAndroid> {
public:
    void Awake() override;
    void OnDestroy() override;

    // Vibration for `times` milliseconds, unless vibration is switched off.
    void CreateVibrator(int times);
};

}  // namespace game

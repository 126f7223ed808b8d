#pragma once
// Launch ballistics for the thrown die.
#include "game/Engine.h"

namespace game {

class PhysicsUtil {
public:
    // The launch velocity that carries a body from `startPosition` over an apex
    // `maxHeightOffset` above `finalPosition` (never below the start) and down onto
    // `finalPosition`, under the physics world's vertical gravity. `rangeOffset` lengthens
    // the horizontal reach. A target straight above or below the start gives no horizontal
    // speed; start, apex and target at one height give none either (there is no arc).
    static Vector3 findInitialVelocity(const Vector3& startPosition, const Vector3& finalPosition,
                                       float maxHeightOffset, float rangeOffset);

    PhysicsUtil() = delete;
};

}  // namespace game

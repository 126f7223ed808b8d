#include "game/dice/PhysicsUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace game {

Vector3 PhysicsUtil::findInitialVelocity(const Vector3& startPosition, const Vector3& finalPosition,
                                         float maxHeightOffset, float rangeOffset) {
    const float g = Engine::Get().physics().gravity().y;

    const Vector3 d(finalPosition.x - startPosition.x, 0, finalPosition.z - startPosition.z);
    const float range = glm::length(d);
    const Vector3 direction = range > 0 ? d / range : Vector3(0);

    // The apex never lies below the start, so the upward speed is never imaginary.
    const float h = std::max(finalPosition.y + maxHeightOffset, startPosition.y);

    // Without gravity (or with gravity pointing up) there is no arc to fly.
    if (!(g < 0)) return Vector3(0);
    const float vy = std::sqrt(std::max(0.0f, -2.0f * g * (h - startPosition.y)));
    const float tUp = std::sqrt(std::max(0.0f, -2.0f * (h - startPosition.y) / g));
    const float tDown = std::sqrt(std::max(0.0f, -2.0f * (h - finalPosition.y) / g));

    // Start, apex and target at one height: no time in the air, no horizontal speed.
    const float flight = tUp + tDown;
    const float vh = flight > 0 ? (range + rangeOffset) / flight : 0.0f;
    return Vector3(direction.x * vh, vy, direction.z * vh);
}

}  // namespace game

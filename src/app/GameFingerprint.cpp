#include "app/GameFingerprint.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace app {

uint64_t GameFingerprint::Now() {
    auto mix = [](uint64_t h, uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    };
    uint64_t h = engine::Random::StateFingerprint();
    h = mix(h, engine::Time::frameCount());
    h = mix(h, engine::Engine::Get().fixedStepCount());
    // Where every body of the physics world and every top-level object stands, to the
    // bit: a unit that walked elsewhere or a die that landed otherwise shows here even
    // when the random source drew just as often. Parts that an animation poses are left
    // out: a window poses them for drawing, a headless run does not.
    auto mixPosition = [&](const engine::Vector3& p) {
        uint32_t bits[3];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        std::memcpy(&bits[2], &p.z, 4);
        h = mix(h, (uint64_t(bits[0]) << 32) ^ bits[1]);
        h = mix(h, bits[2]);
    };
    const auto objects = engine::Engine::Get().Objects();
    h = mix(h, objects.size());
    for (const engine::GameObject* g : objects)
        if (g->activeInHierarchy() && !g->transform()->parent()) mixPosition(g->transform()->localPosition());
    for (const engine::Rigidbody* body : engine::Engine::Get().FindObjectsOfType<engine::Rigidbody>())
        mixPosition(body->gameObject()->transform()->position());
    return h;
}

}  // namespace app

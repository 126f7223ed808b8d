#include "app/GameFingerprint.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
    // Where every active object stands, to the bit: a unit that walked elsewhere, a die
    // that landed on another face or an army of another size shows here even when
    // the random source drew just as often.
    const auto objects = engine::Engine::Get().Objects();
    h = mix(h, objects.size());
    for (const engine::GameObject* g : objects) {
        if (!g->activeInHierarchy()) continue;
        const engine::Vector3& p = g->transform()->localPosition();
        uint32_t bits[3];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        std::memcpy(&bits[2], &p.z, 4);
        h = mix(h, (uint64_t(bits[0]) << 32) ^ bits[1]);
        h = mix(h, bits[2]);
    }
    return h;
}

}  // namespace app

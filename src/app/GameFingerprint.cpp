#include "app/GameFingerprint.h"

#include "engine/core/Engine.h"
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
    h = mix(h, engine::Engine::Get().Objects().size());
    return h;
}

}  // namespace app

#include "game/field/PadPulse.h"

#include <cmath>

#include "engine/ui/Image.h"

namespace game {

void PadPulse::Update() {
    // The game clock, so every pad breathes in step and a paused match still looks alive.
    const double phase = std::fmod(Time::timeAsDouble(), static_cast<double>(kPeriod)) / kPeriod;
    const float wave = 0.5f - 0.5f * static_cast<float>(std::cos(phase * 2 * 3.14159265358979));
    if (tile) {
        const float s = 1 + kSwell * wave;
        tile->SetLocalScale(Vector3(s, s, 1));
    }
    if (glow) glow->color.a = glowLow + (glowHigh - glowLow) * wave;
}

}  // namespace game

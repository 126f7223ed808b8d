#pragma once
// The breathing of a power-up pad: its tile swells and settles again, and the glow
// under it brightens and fades with it, so a pad on the grass draws the eye. Only the
// look moves: the pad's place, size and trigger stay as they are.
#include "game/Engine.h"

namespace engine {
class Image;
}

namespace game {

class PadPulse : public Behaviour {
public:
    static constexpr float kPeriod = 1.2f;  // seconds of one breath
    static constexpr float kSwell = 0.06f;  // the tile grows by this part of its size

    Transform* tile = nullptr;      // scaled
    engine::Image* glow = nullptr;  // brightened
    float glowLow = 0.5f, glowHigh = 0.95f;

    void Update() override;
};

}  // namespace game

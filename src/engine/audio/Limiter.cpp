/*
 * Scales interleaved samples in place by a gain taken from a decaying record of input peaks, which
 * carries over between Process calls, so consecutive buffers must go through one object in order.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

Limiter::Limiter(float gain, float ceiling, float releaseSeconds, int sampleRate, int channels)
    : gain_(gain),
      ceiling_(ceiling),
      // The follower falls to 1/e of a peak after releaseSeconds.
      release_(std::exp(-1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(sampleRate)))),
      channels_(std::max(1, channels)) {}

float Limiter::currentGain() const {
    const float loud = envelope_ * gain_;
    // With gain 3.5 and ceiling 0.9, a followed peak of 0.5 would reach 1.75, so the gain becomes
    // 0.9 / 0.5 = 1.8.
    return loud > ceiling_ ? ceiling_ / envelope_ : gain_;
}

void Limiter::Process(int16_t* samples, size_t frames) {
    constexpr float kFull = 32768.0f;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * static_cast<size_t>(channels_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(static_cast<float>(frame[c])) / kFull);
        // Updated before the gain is read, so a peak is turned down within its own frame.
        envelope_ = std::max(peak, envelope_ * release_);
        const float g = currentGain();
        for (int c = 0; c < channels_; ++c) {
            const float v = std::round(static_cast<float>(frame[c]) * g);
            frame[c] = static_cast<int16_t>(std::clamp(v, -kFull, kFull - 1));
        }
    }
}

}  // namespace engine

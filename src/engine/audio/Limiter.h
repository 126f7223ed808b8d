#pragma once
// A peak limiter for the final mix: it raises the level by `gain` and turns it down
// smoothly wherever that would pass `ceiling`, so loud moments (a dozen effects at once)
// get quieter instead of clipping into distortion.
//
// The gain drops at once on a peak (no sample ever passes the ceiling) and comes back
// over `releaseSeconds`. Samples are interleaved signed 16-bit, any number of channels;
// all channels share one gain, so the stereo picture stays put.
#include <cstddef>
#include <cstdint>

namespace engine {

class Limiter {
public:
    Limiter(float gain, float ceiling, float releaseSeconds, int sampleRate, int channels);

    void Process(int16_t* samples, size_t frames);

    // The gain applied to the last frame (1.0 = unchanged level).
    float currentGain() const;

private:
    float gain_;
    float ceiling_;   // as a fraction of full scale
    float release_;   // per-frame decay factor of the peak follower
    int channels_;
    float envelope_ = 0;  // followed peak of the input, as a fraction of full scale
};

}  // namespace engine

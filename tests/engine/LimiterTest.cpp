#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using engine::Limiter;

namespace {

// A stereo sine at `level` of full scale (may be above 1: the samples then sit at the rail,
// as a mix that already clipped would).
std::vector<int16_t> Sine(float level, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float v = std::clamp(level * std::sin(static_cast<float>(i) * 0.05f), -1.0f, 1.0f);
        out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return out;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(LimiterTest, QuietSoundsGetTheGainAndLoudOnesNeverPassTheCeiling) {
    struct Case {
        float level;
        float expectedPeak;  // of full scale
    };
    // Gain 3.5, ceiling 0.9: a quiet effect comes out 3.5 times louder, anything that
    // would pass 0.9 stops at it.
    const Case cases[] = {{0.1f, 0.35f}, {0.2f, 0.7f}, {0.5f, 0.9f}, {1.0f, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Limiter limiter(3.5f, 0.9f, 0.08f, 44100, 2);
        auto s = Sine(c.level, 44100);
        limiter.Process(s.data(), s.size() / 2);
        EXPECT_LE(Peak(s), static_cast<int>(0.9f * 32768));
        EXPECT_NEAR(Peak(s) / 32768.0, c.expectedPeak, 0.02);
    }
}

TEST(LimiterTest, TheLevelComesBackAfterALoudMoment) {
    Limiter limiter(3.5f, 0.9f, 0.08f, 44100, 2);
    auto loud = Sine(1.0f, 4410);
    limiter.Process(loud.data(), loud.size() / 2);
    EXPECT_LT(limiter.currentGain(), 1.0f);
    // Half a second of a quiet effect: turned down at first, at full gain by the end.
    auto quiet = Sine(0.1f, 22050);
    limiter.Process(quiet.data(), quiet.size() / 2);
    EXPECT_NEAR(limiter.currentGain(), 3.5f, 0.01f);
    EXPECT_NEAR(Peak(quiet, quiet.size() - 4000) / 32768.0, 0.35, 0.02);
}

}  // namespace

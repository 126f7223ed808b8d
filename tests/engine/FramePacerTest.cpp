#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;

TEST(FramePacerTest, FramesStartOncePerPeriodOnASteadyCadence) {
    struct Step {
        double now;   // when the frame asks to start
        double wait;  // what the pacer asks of it
    };
    // 50 frames a second: 20 ms apart, whatever the frames themselves took.
    const Step steps[] = {
        {0.000, 0.000},  // the first frame starts at once
        {0.005, 0.015},  // a quick frame waits for the rest of its period
        {0.021, 0.019},  // a slightly late one does not shift the cadence (next at 0.040)
        {0.045, 0.015},  // 5 ms late for 0.040: the next one is still due at 0.060
        {0.150, 0.000},  // far behind: no rush to catch up...
        {0.155, 0.015},  // ...a new cadence from 0.150 instead
    };
    FramePacer pacer(0.020);
    for (const Step& s : steps) EXPECT_NEAR(pacer.WaitBefore(s.now), s.wait, 1e-9) << "at " << s.now;
}

TEST(FramePacerTest, NoPeriodMeansNoWait) {
    FramePacer pacer(0);
    for (double t : {0.0, 0.0001, 0.0002}) EXPECT_EQ(pacer.WaitBefore(t), 0.0);
    pacer.SetPeriod(1.0 / 60);
    EXPECT_EQ(pacer.WaitBefore(1.0), 0.0);
    EXPECT_NEAR(pacer.WaitBefore(1.0), 1.0 / 60, 1e-9);
}

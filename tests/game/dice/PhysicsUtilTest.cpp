#include "game/dice/PhysicsUtil.h"

#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/dice/DicePlayer.h"

namespace game::testing {
namespace {

class BallisticsTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }
};

TEST_F(BallisticsTest, LaunchVelocityReachesTheTargetOverTheApex) {
    struct Case {
        const char* what;
        Vector3 start, target;
        float heightOffset, rangeOffset;
        Vector3 expected;
    };
    const Case cases[] = {
        // h = 2: vy = sqrt(19.62), tUp 0.4515 s, tDown 0.6386 s, vh = 9 / 1.0901.
        {"along the field", {0, 1, -9}, {0, 0, 0}, 2, 0, {0, 4.4294f, 8.2563f}},
        // The range offset lengthens the reach: vh = 9.11 / 1.0901.
        {"with the die's range offset", {0, 1, -9}, {0, 0, 0}, 2, 0.11f, {0, 4.4294f, 8.3572f}},
        // Across: d = (3, 0, 4), range 5; the direction splits vh 3 : 4.
        {"diagonal", {0, 1, -9}, {3, 0, -5}, 2, 0, {2.7521f, 4.4294f, 3.6695f}},
        {"straight below, any range offset", {2, 5, 3}, {2, 0, 3}, 2, 0.11f, {0, 0, 0}},
        {"straight above", {2, 0, 3}, {2, 4, 3}, 2, 3, {0, 10.8499f, 0}},
        // The apex would lie below the start: it is raised to the start, so vy is 0 and
        // the body only falls onto the target (tDown from 5 to 0).
        {"target far below the start", {0, 5, 0}, {0, 0, 10}, 2, 0, {0, 0, 9.9045f}},
        // A target above start + apex: h = 6 + 2 = 8, so vy = sqrt(2 g 8) and no root
        // sees a negative argument.
        {"target above the apex", {0, 0, 0}, {0, 6, 4}, 2, 0, {0, 12.5284f, 2.0881f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 v = PhysicsUtil::findInitialVelocity(c.start, c.target, c.heightOffset, c.rangeOffset);
        EXPECT_NEAR(v.x, c.expected.x, 2e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 2e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 2e-3f);
    }
}

TEST_F(BallisticsTest, ReadsTheWorldsGravity) {
    Engine::Get().physics().SetGravity(Vector3(0, -4, 0));
    // h = 2: vy = sqrt(16) = 4, tUp = 1, tDown = 1, vh = 9 / 2.
    const Vector3 v = PhysicsUtil::findInitialVelocity({0, 0, -9}, {0, 0, 0}, 2, 0);
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
    EXPECT_NEAR(v.z, 4.5f, 1e-4f);
}

TEST_F(BallisticsTest, NoArcNoHorizontalSpeed) {
    // Start, apex and target at one height: no time in the air to share out.
    const Vector3 v = PhysicsUtil::findInitialVelocity({0, 0, 0}, {5, 0, 0}, 0, 1);
    EXPECT_EQ(v, Vector3(0));
}

TEST(BezierTest, QuadraticCurvePoints) {
    const Vector3 start{0, 1, -9}, center{1, 8, -4}, end{2, 0, 1};
    struct Case {
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {0, start},
        {1, end},
        {0.5f, 0.25f * start + 0.5f * center + 0.25f * end},
        {0.25f, 0.5625f * start + 0.375f * center + 0.0625f * end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vector3 p = DicePlayer::GetBezierPoint(c.t, start, center, end);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

}  // namespace
}  // namespace game::testing

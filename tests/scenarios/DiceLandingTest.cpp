// Dice thrown from the player's tower at random points of the field come to rest quickly,
// mostly near where they were aimed, and release their top face's number of units there.
//
// The aim points cover the player's half and the opponent's half up to two units before
// its end line. A die aimed at the last stretch flies about 1.8 s and can hardly lie
// still for the required half second within 3 s of the launch; one aimed just past the
// wall (or just short of it) clips the wall, which sends it back into the half it is in
// to land a second time, away from its aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "game/dice/DiceFixture.h"

namespace game::testing {
namespace {

using State = DicePlayer::EnumDiceState;

using DiceLandingTest = DiceFixture;

TEST_F(DiceLandingTest, ThrownDiceSettleNearTheirAimAndReleaseTheirTopFace) {
    constexpr int kThrows = 40;
    constexpr float kNear = 1.5f;
    int near = 0, inTime = 0, clear = 0, clearNear = 0;
    float worstClearMiss = 0, slowest = 0, totalRest = 0;
    for (int seed = 1; seed <= kThrows; ++seed) {
        BuildField(static_cast<uint64_t>(seed));
        // The aim points come from their own generator, so the game's draws (the spin)
        // are the seed's alone.
        std::mt19937 pick(static_cast<unsigned>(seed));
        const Vector3 aim(std::uniform_real_distribution<float>(-4, 4)(pick), 0,
                          std::uniform_real_distribution<float>(-6.5f, 7)(pick));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", aim (" + std::to_string(aim.x) + ", " +
                     std::to_string(aim.z) + ")");

        DicePlayer* die = ActiveDie();
        Throw(die, aim);
        ASSERT_EQ(die->mState, State::Move);
        const float launched = Time::time();

        float restedAt = -1;
        Vector3 restPos(0);
        int face = 0;
        bool touchedWall = false;
        for (int i = 0; i < 250 && restedAt < 0; ++i) {
            Step();
            const Vector3 v = die->_rigidbody->velocity();
            if (v == Vector3(0, 2, -2) || v == Vector3(0, 2, 2)) touchedWall = true;
            if (die->mState == State::Stop) {
                restedAt = Time::time();
                restPos = die->transform()->position();
                face = die->GetNum();
            }
        }
        ASSERT_GT(restedAt, 0) << "the die never came to rest";
        const float restTime = restedAt - launched;
        const float miss = std::hypot(restPos.x - aim.x, restPos.z - aim.z);
        totalRest += restTime;
        slowest = std::max(slowest, restTime);
        if (miss <= kNear) ++near;
        EXPECT_LE(restTime, 3.6f);
        if (restTime <= 3.0f) ++inTime;
        if (!touchedWall) {
            ++clear;
            if (miss <= kNear) ++clearNear;
            worstClearMiss = std::max(worstClearMiss, miss);
        }

        Step();  // the release
        EXPECT_FALSE(die->gameObject()->activeSelf());
        EXPECT_GE(face, 1);
        EXPECT_LE(face, 6);
        ASSERT_EQ(static_cast<int>(roster->MyEnemyList.size()), face);
        for (Enemy* e : roster->MyEnemyList) {
            const Vector3 p = e->transform()->position();
            EXPECT_LT(std::hypot(p.x - restPos.x, p.z - restPos.z), 0.6f);
        }
    }
    const float share = static_cast<float>(near) / kThrows;
    const float clearShare = clear ? static_cast<float>(clearNear) / clear : 0;
    const float inTimeShare = static_cast<float>(inTime) / kThrows;
    std::printf("[ landing  ] %d of %d throws (%.0f %%) rest within %.1f of the aim point; of the %d that never "
                "touch the wall %d (%.0f %%), worst miss %.2f. %d (%.0f %%) rest within 3 s of the launch; "
                "%.2f s on average, %.2f s at most\n",
                near, kThrows, share * 100, kNear, clear, clearNear, clearShare * 100, worstClearMiss, inTime,
                inTimeShare * 100, totalRest / kThrows, slowest);
    RecordProperty("near_share", std::to_string(share));
    RecordProperty("near_share_clear_of_wall", std::to_string(clearShare));
    RecordProperty("rest_within_3s_share", std::to_string(inTimeShare));
    EXPECT_GE(inTimeShare, 0.95f);
    EXPECT_GE(clearShare, 0.9f);
    EXPECT_GE(share, 0.7f);
}

}  // namespace
}  // namespace game::testing

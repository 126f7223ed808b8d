// A fair die: over 2,000 throws of ordinary aiming every face comes up between 12 % and
// 22 % of the time. The test prints the distribution and the mean units per die.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

#include "game/dice/DiceFixture.h"

namespace game::testing {
namespace {

using State = DicePlayer::EnumDiceState;
using DiceFairnessTest = DiceFixture;

TEST_F(DiceFairnessTest, EveryFaceComesUpBetweenTwelveAndTwentyTwoPercent) {
    constexpr int kThrows = 2000;
    std::array<int, 7> faces{};
    std::mt19937 pick(11);  // the aims' own generator; the spins come from the game's
    int thrown = 0, unsettled = 0;
    for (int i = 0; i < kThrows; ++i) {
        // Every hundred throws a fresh field, so the pools stay small.
        if (i % 100 == 0) BuildField(static_cast<uint64_t>(i / 100 + 1));
        const Vector3 aim(std::uniform_real_distribution<float>(-4, 4)(pick), 0,
                          std::uniform_real_distribution<float>(-6.5f, 7)(pick));
        // As a tower makes it, faces as the pool turned them.
        DicePlayer* die = QueueDie(true, kMyTower);
        Step();
        Throw(die, aim);
        int face = 0;
        for (int s = 0; s < 500 && face == 0; ++s) {
            Step();
            if (die->mState == State::Stop) face = die->GetNum();
        }
        if (face == 0) {
            // One that found no rest (lodged on the wall's top): a fresh field goes on.
            ++unsettled;
            BuildField(static_cast<uint64_t>(1000 + i));
            continue;
        }
        ASSERT_LE(face, 6);
        ++faces[static_cast<size_t>(face)];
        ++thrown;
        Step();  // the release
        while (!roster->MyEnemyList.empty()) roster->MyEnemyList.front()->DestroyPut(false);
    }
    double mean = 0;
    std::printf("faces over %d throws:", thrown);
    for (int f = 1; f <= 6; ++f) {
        std::printf(" %d: %.1f %%", f, 100.0 * faces[static_cast<size_t>(f)] / thrown);
        mean += f * faces[static_cast<size_t>(f)];
    }
    std::printf("; %.2f units per die; %d found no rest\n", mean / thrown, unsettled);
    EXPECT_LE(unsettled, kThrows / 100);
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE(f);
        const double share = static_cast<double>(faces[static_cast<size_t>(f)]) / thrown;
        EXPECT_GE(share, 0.12);
        EXPECT_LE(share, 0.22);
    }
}

}  // namespace
}  // namespace game::testing

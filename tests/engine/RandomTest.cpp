#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <vector>

using engine::Random;

namespace {

// A mix of every kind of draw, as a game frame makes them.
void DrawMix(std::vector<double>& out, int n) {
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::RangeInclusive(1, 6));
        out.push_back(Random::RangeExclusive(0, 27));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::Value());
    }
}

std::vector<double> Draws(uint64_t seed, int n) {
    Random::Seed(seed);
    std::vector<double> out;
    DrawMix(out, n);
    return out;
}

TEST(Random, ASeedReplaysTheSameSequence) {
    EXPECT_EQ(Draws(12345, 200), Draws(12345, 200));
    // Still the seed as given, though 800 draws have been made since it was set.
    EXPECT_EQ(Random::seed(), 12345u);
    EXPECT_NE(Draws(12345, 200), Draws(12346, 200));
}

TEST(Random, SequenceIsFixedAcrossMachinesAndBuilds) {
    // Recorded runs replay from their seed, so these numbers must never change.
    Random::Seed(20240601);
    std::vector<int> faces;
    for (int i = 0; i < 12; ++i) faces.push_back(Random::RangeInclusive(1, 6));
    EXPECT_EQ(faces, (std::vector<int>{6, 4, 5, 1, 2, 5, 6, 6, 6, 5, 3, 3}));
    // These draws continue from the state the twelve faces left, so adding, dropping or reordering
    // a draw above changes the numbers expected here.
    EXPECT_EQ(Random::RangeExclusive(0, 1000000), 724526);
    EXPECT_FLOAT_EQ(Random::Value(), 0.919110954f);
}

TEST(Random, IntegerRangesReachExactlyTheirEnds) {
    struct Case {
        bool inclusive;
        int a, b;
        std::set<int> expected;
    };
    const Case cases[] = {
        {true, -1, 1, {-1, 0, 1}},
        {true, 5, 2, {2, 3, 4, 5}},  // reversed ends
        {true, 7, 7, {7}},
        {false, 0, 3, {0, 1, 2}},  // the upper end never comes up
        {false, -2, 0, {-2, -1}},
        {false, 5, 5, {5}},
        {false, 5, 2, {5}},
    };
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.inclusive ? "RangeInclusive(" : "RangeExclusive(") + std::to_string(c.a) + ", " +
                     std::to_string(c.b) + ")");
        std::set<int> seen;
        // With at most four possible values, 2000 draws leave practically no chance of missing
        // one, and the set comparison also catches any value outside the range.
        for (int i = 0; i < 2000; ++i) seen.insert(c.inclusive ? Random::RangeInclusive(c.a, c.b) : Random::RangeExclusive(c.a, c.b));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Random, TheWholeIntRangeDoesNotOverflow) {
    Random::Seed(99);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // This span holds 2^32 values, one more than a 32-bit unsigned integer can hold.
        seen.insert(Random::RangeInclusive(INT_MIN, INT_MAX));
        int e = Random::RangeExclusive(INT_MIN, INT_MAX);
        EXPECT_LT(e, INT_MAX);
        seen.insert(e);
    }
    // Both halves come up, so the span was not cut short by an overflow.
    EXPECT_LT(*seen.begin(), 0);
    EXPECT_GT(*seen.rbegin(), 0);
    EXPECT_GT(seen.size(), 1900u);
}

TEST(Random, DieFacesAreEquallyLikely) {
    Random::Seed(2024);
    std::map<int, int> counts;
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Random::RangeInclusive(1, 6)];
    // The map holds only faces that came up, so the loop below would silently skip a missing one.
    ASSERT_EQ(counts.size(), 6u);
    // 10000 expected per face; the bounds lie more than 10 standard deviations out.
    for (auto [face, count] : counts) {
        EXPECT_GT(count, 9000) << "face " << face;
        EXPECT_LT(count, 11000) << "face " << face;
    }
}

TEST(Random, RealsStayWithinTheirEnds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{2.0f, 5.0f}, {5.0f, 2.0f}, {0.1f, 0.3f}, {-1.0f, 1.0f}, {3.0f, 3.0f}, {-1e30f, 1e30f}};
    Random::Seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE("Range(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float min = hi, max = lo;
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            min = std::min(min, v);
            max = std::max(max, v);
        }
        // The draws spread over the range rather than clinging to one end.
        if (lo < hi) {
            // For 2 to 5, some draw must fall below 2.03 and another above 4.97.
            EXPECT_LT(min, lo + (hi - lo) * 0.01f);
            EXPECT_GT(max, hi - (hi - lo) * 0.01f);
        }
    }
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 20000 even draws has a standard deviation near 0.002, so the tolerance is about
    // five of them.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, DrawsInABranchLeaveTheSequenceAfterItAlone) {
    const std::vector<double> straight = Draws(31, 40);
    std::vector<double> firstTen, secondStretch;
    Random::Seed(31);
    DrawMix(firstTen, 10);
    Random::Branch();
    Random::Branch();
    DrawMix(secondStretch, 5);
    // However much is drawn in the branch, the draws after Rejoin are those of a run
    // that never branched.
    for (int inBranch : {0, 1, 7, 500}) {
        SCOPED_TRACE(inBranch);
        Random::Seed(31);
        std::vector<double> out;
        DrawMix(out, 10);
        const uint64_t before = Random::StateFingerprint();
        Random::Branch();
        EXPECT_TRUE(Random::branched());
        for (int i = 0; i < inBranch; ++i) Random::Value();
        // The next stretch starts where it always does, whatever the first one drew.
        Random::Branch();
        std::vector<double> second;
        DrawMix(second, 5);
        EXPECT_EQ(second, secondStretch);
        EXPECT_NE(Random::StateFingerprint(), before);
        Random::Rejoin();
        EXPECT_FALSE(Random::branched());
        EXPECT_EQ(Random::StateFingerprint(), before);
        DrawMix(out, 30);
        EXPECT_EQ(out, straight);
    }
}

TEST(Random, ABranchDrawsItsOwnFixedStretchAndSeedEndsIt) {
    Random::Seed(20240601);
    std::vector<int> main;
    for (int i = 0; i < 12; ++i) main.push_back(Random::RangeInclusive(1, 6));
    Random::Seed(20240601);
    Random::Branch();
    std::vector<int> branch;
    for (int i = 0; i < 12; ++i) branch.push_back(Random::RangeInclusive(1, 6));
    // The branch is not the main sequence again, and it is the same on every machine.
    EXPECT_NE(branch, main);
    EXPECT_EQ(branch, (std::vector<int>{3, 5, 2, 3, 5, 5, 2, 1, 1, 3, 5, 3}));
    Random::Seed(20240601);
    EXPECT_FALSE(Random::branched());
    Random::Rejoin();  // nothing to take up: the sequence stays at its start
    std::vector<int> again;
    for (int i = 0; i < 12; ++i) again.push_back(Random::RangeInclusive(1, 6));
    EXPECT_EQ(again, main);
}

}  // namespace

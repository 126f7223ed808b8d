// The table that finds last step's touching pairs among this step's: every pair put in is
// found at its place, a pair met twice keeps its first place, a pair never put in is not
// found, pairs whose serials differ only in their high halves are told apart, and a reset
// forgets everything, also when the table grew meanwhile.
#include <gtest/gtest.h>

#include "engine/physics/detail/PairTable.h"

#include <utility>
#include <vector>

namespace {

TEST(PairTableTest, FindsWhatWentInKeepsTheFirstOfTwinsAndForgetsOnReset) {
    engine::PairTable table;
    // The list the table indexes: serial pairs by place.
    std::vector<std::pair<unsigned long long, unsigned long long>> list;
    auto at = [&](unsigned long long s0, unsigned long long s1) {
        return [&list, s0, s1](unsigned k) { return list[k].first == s0 && list[k].second == s1; };
    };
    auto insert = [&](unsigned long long s0, unsigned long long s1) {
        list.emplace_back(s0, s1);
        return table.Insert(s0, s1, static_cast<unsigned>(list.size() - 1), at(s0, s1));
    };
    for (unsigned count : {3u, 900u, 40u}) {
        SCOPED_TRACE(count);
        list.clear();
        table.Reset(count + 2);
        // Serials that share a lot of bits, as consecutive registrations do.
        for (unsigned k = 0; k < count; ++k) EXPECT_TRUE(insert(k / 7, 1000 + k));
        // Pairs whose serials differ only above the low 32 bits are other pairs.
        const unsigned long long high = 1ull << 32;
        EXPECT_TRUE(insert(high, 1000));
        EXPECT_TRUE(insert(0, 1000 + high));
        EXPECT_FALSE(insert(0, 1000));  // a twin keeps the first place
        for (unsigned k = 0; k < count; ++k) EXPECT_EQ(table.Find(k / 7, 1000 + k, at(k / 7, 1000 + k)), static_cast<int>(k));
        EXPECT_EQ(table.Find(high, 1000, at(high, 1000)), static_cast<int>(count));
        EXPECT_EQ(table.Find(0, 1000 + high, at(0, 1000 + high)), static_cast<int>(count + 1));
        EXPECT_EQ(table.Find(1000, 0, at(1000, 0)), -1);  // the sides the other way round are another pair
        EXPECT_EQ(table.Find(5, 5, at(5, 5)), -1);
    }
    table.Reset(10);
    EXPECT_EQ(table.Find(0, 1000, at(0, 1000)), -1);
}

}  // namespace

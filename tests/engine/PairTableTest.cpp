// The table that finds last step's touching pairs among this step's: every pair put in is
// found at its place, a pair met twice keeps its first place, a pair never put in is not
// found, and a reset forgets everything, also when the table grew meanwhile.
#include <gtest/gtest.h>

#include "engine/physics/detail/PairTable.h"

namespace {

TEST(PairTableTest, FindsWhatWentInKeepsTheFirstOfTwinsAndForgetsOnReset) {
    engine::PairTable table;
    for (unsigned count : {3u, 900u, 40u}) {
        SCOPED_TRACE(count);
        table.Reset(count);
        // Serials that share a lot of bits, as consecutive registrations do.
        for (unsigned k = 0; k < count; ++k) EXPECT_TRUE(table.Insert(k / 7, 1000 + k, k));
        EXPECT_FALSE(table.Insert(0, 1000, 77));  // a twin keeps the first place
        for (unsigned k = 0; k < count; ++k) EXPECT_EQ(table.Find(k / 7, 1000 + k), static_cast<int>(k));
        EXPECT_EQ(table.Find(1000, 0), -1);  // the sides the other way round are another pair
        EXPECT_EQ(table.Find(5, 5), -1);
    }
    table.Reset(10);
    EXPECT_EQ(table.Find(0, 1000), -1);
}

}  // namespace

// The game's rules on the save record, without a scene: the rank, the opponent's trophy
// range, what a result moves and when it is stored, upgrades, skins and the name.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/DataFixture.h"
#include "game/data/OnceData.h"
#include "game/data/RankRule.h"
#include "game/data/ResultLedger.h"

namespace game::testing {
namespace {

std::vector<StageDate> Stages(std::initializer_list<int> thresholds) {
    std::vector<StageDate> rows;
    for (int n : thresholds) {
        StageDate r;
        r.number = n;
        rows.push_back(r);
    }
    return rows;
}

TEST(RankRuleTest, TheRankIsTheHighestThresholdReachedButNeverTheLastRow) {
    const auto stages = Stages({0, 50, 150, 300});
    struct Case {
        double trophies;
        int lv;
    };
    for (const Case c : {Case{0, 0}, {49, 0}, {50, 1}, {149.9, 1}, {150, 2}, {299, 2}, {300, 2}, {1e12, 2}, {-3, 0}}) {
        SCOPED_TRACE(c.trophies);
        EXPECT_EQ(RankRule::TrophyLv(stages, c.trophies), c.lv);
    }
    EXPECT_EQ(RankRule::TrophyLv({}, 10), 0);
    // Trophies below the first threshold stay on row 0.
    EXPECT_EQ(RankRule::TrophyLv(Stages({10, 20, 30}), 5), 0);
}

// A count beyond what an int holds used to overflow `t + 6` into a negative opponent.
TEST(RankRuleTest, TheOpponentsRangeIsOrderedAndNeverNegativeForAnyCount) {
    constexpr int kTop = INT_MAX - 6;
    struct Case {
        double trophies;
        int lo, hi;
    };
    const Case cases[] = {
        {0, 0, 6},
        {3, 0, 9},
        {100, 95, 106},
        {100.7, 95, 106},
        {static_cast<double>(INT_MAX), kTop - 5, INT_MAX},
        {3e9, kTop - 5, INT_MAX},
        {1e300, kTop - 5, INT_MAX},
        {std::numeric_limits<double>::infinity(), kTop - 5, INT_MAX},
        {-40, 0, 6},
        {std::nan(""), 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophies);
        const RankRule::Range r = RankRule::OpponentTrophies(c.trophies);
        EXPECT_EQ(r.lo, c.lo);
        EXPECT_EQ(r.hi, c.hi);
    }
}

TEST(RankRuleTest, AWinTakesZeroToSevenAndALossGivesUpToSeven) {
    struct Case {
        bool win;
        double opponent, own;
        float reward;
    };
    const Case cases[] = {
        {true, 3, 100, 3},   {true, 50, 0, 7},    {true, 7, 0, 7},       {true, -1e9, 0, 0},
        {true, 0, 5, 0},     {true, 2.5, 0, 2.5}, {false, 50, 3, -3},    {false, 50, 7, -7},
        {false, 0, 1e300, -7}, {false, 9, 0, 0},  {false, 9, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "loss") + " against " + std::to_string(c.opponent) + " with " +
                     std::to_string(c.own));
        EXPECT_EQ(RankRule::TrophyReward(c.win, c.opponent, c.own), c.reward);
    }
    EXPECT_EQ(RankRule::BaseGold(true), 30);
    EXPECT_EQ(RankRule::BaseGold(false), 10);
}

TEST(RankRuleTest, RoundingHugeCountsForTheDisplayIsHeldAtTheLimits) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    EXPECT_EQ(engine::SaturatingRound(2.5), 2);
    EXPECT_EQ(engine::SaturatingRound(3.5), 4);
    EXPECT_EQ(engine::SaturatingRound(-7.0), -7);
    EXPECT_EQ(engine::SaturatingRound(1e300), kMax);
    EXPECT_EQ(engine::SaturatingRound(9223372036854775807.0), kMax);
    EXPECT_EQ(engine::SaturatingRound(-1e300), kMin);
    EXPECT_EQ(engine::SaturatingRound(std::nan("")), 0);
    EXPECT_EQ(engine::SaturatingRound(4611686018427387904.0), 4611686018427387904LL);
}

// A data object with small tables of its own and a store in a temp folder; no scene.
class RulesTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data._SaveData = ReqData::FirstRun();
        for (int lv = 0; lv < 3; ++lv) {
            EnemyUpdate row;
            row.Number = 5 + lv;
            row.Nmoney = 100 * (lv + 1);
            row.Power = 1.0f + static_cast<float>(lv);
            row.Pmoney = 150 * (lv + 1);
            data._enemyUpdates.push_back(row);
        }
        for (int i = 0; i < ReqData::kShopSlots; ++i) {
            ShopDate row;
            row.Trophy = i * 10;
            row.StoreMoney = i == 0 ? 0 : 100;
            data._shopDate.push_back(row);
        }
    }
    ReqData Stored() { return ReqData::FromJson(*store->Get(data.SAVEADDRESS)); }
    int InUse() const {
        int n = 0;
        for (int s : data._SaveData.ArrShopEnemy) n += s == 3;
        return n;
    }
    OnceData data;
};

// The count stores the trophies, Level and the base gold together; the triple gold's
// extra is stored on its own, once.
TEST_F(RulesTest, AResultStoresItsBasePayWithTheTrophiesAndTheExtraOnce) {
    data._SaveData.mTrophy = 20;
    data._SaveData.mGold = 5;
    data._SaveData.mPowerWave = 2;
    ResultLedger ledger;
    ledger.Open(data, true, 3);
    EXPECT_EQ(data._SaveData.Level, 1);
    EXPECT_EQ(data._SaveData.mPowerWave, 1);
    EXPECT_FALSE(ledger.countStored());
    EXPECT_FALSE(store->Get(data.SAVEADDRESS).has_value());  // nothing stored mid-count
    int ticks = 0;
    while (!ledger.CountTick(data, 0.1f)) ASSERT_LT(++ticks, 100);
    EXPECT_TRUE(ledger.countStored());
    EXPECT_EQ(Stored().mTrophy, 23);
    EXPECT_EQ(Stored().mGold, 35);
    EXPECT_EQ(Stored().Level, 1);
    EXPECT_FALSE(ledger.CountTick(data, 0.1f));  // the count is over
    ledger.AddExtra(60);
    ledger.StoreExtra(data);
    ledger.StoreExtra(data);
    EXPECT_EQ(Stored().mGold, 95);
    ledger.Open(data, true, 3);  // one result per match
    EXPECT_EQ(data._SaveData.Level, 1);
}

TEST_F(RulesTest, ALossSettledAtOnceAndAResultWithNothingToCount) {
    data._SaveData.mTrophy = 4;
    ResultLedger loss;
    loss.Open(data, false, 50);
    EXPECT_EQ(loss.trophyReward(), -4);
    loss.SettleCount(data);
    EXPECT_EQ(Stored().mTrophy, 0);
    EXPECT_EQ(Stored().mGold, 10);
    loss.SettleCount(data);
    EXPECT_EQ(Stored().mGold, 10);

    // A loss at 0 trophies has nothing to count: it is stored as it opens.
    ResultLedger nothing;
    nothing.Open(data, false, 50);
    EXPECT_TRUE(nothing.countStored());
    EXPECT_EQ(Stored().mGold, 20);
    EXPECT_EQ(Stored().Level, 2);
}

// A win against an opponent drawn for a count beyond an int ends its count.
TEST_F(RulesTest, AWinAtAHugeCountEnds) {
    data._SaveData.mTrophy = 1e10;
    const RankRule::Range r = RankRule::OpponentTrophies(data._SaveData.mTrophy);
    ResultLedger ledger;
    ledger.Open(data, true, static_cast<float>(r.lo));
    EXPECT_EQ(ledger.trophyReward(), 7);
    int ticks = 0;
    while (!ledger.CountTick(data, 0.1f)) ASSERT_LT(++ticks, 100);
    EXPECT_EQ(Stored().mTrophy, 1e10 + 7);
}

TEST_F(RulesTest, UpgradesCostTheirRowsPriceAndStopAtTheTop) {
    data._SaveData.mGold = 400;
    EXPECT_EQ(data.BuyUpgrade(false), OnceData::Upgrade::Bought);
    EXPECT_EQ(data._SaveData.myStarNumLv, 1);
    EXPECT_EQ(data._SaveData.mGold, 300);
    EXPECT_EQ(data._SaveData.mPowerWave, 0);
    EXPECT_EQ(data.BuyUpgrade(true), OnceData::Upgrade::Bought);
    EXPECT_EQ(data._SaveData.myStarPowerLv, 1);
    EXPECT_EQ(data._SaveData.mGold, 150);
    EXPECT_EQ(data._SaveData.mPowerWave, 2);
    EXPECT_EQ(data.BuyUpgrade(false), OnceData::Upgrade::NoGold);  // 200 for the next
    EXPECT_EQ(data._SaveData.mGold, 150);
    EXPECT_EQ(data._SaveData.myStarNumLv, 1);
    data._SaveData.mGold = 10000;
    data._SaveData.myStarNumLv = 99;  // from a file: clamped to the top row
    EXPECT_EQ(data.BuyUpgrade(false), OnceData::Upgrade::AtTop);
    EXPECT_EQ(data._SaveData.myStarNumLv, 2);
    EXPECT_EQ(data._SaveData.mGold, 10000);
}

// A crafted save may hold "in use" past the shop's 27 slots: such a slot is never the
// skin in use, and after a purchase exactly one slot is.
TEST_F(RulesTest, ExactlyOneSkinIsInUseAfterAnyPurchaseWhateverTheArrayHolds) {
    std::vector<int>& states = data._SaveData.ArrShopEnemy;
    states.resize(32, 0);
    states[0] = 3;
    states[29] = 3;
    states[31] = 3;
    EXPECT_EQ(data.SkinInUse(), 0);
    states[5] = 1;
    data._SaveData.mGold = 100;
    EXPECT_TRUE(data.BuySkin(5));
    EXPECT_EQ(data._SaveData.mGold, 0);
    EXPECT_EQ(states[5], 3);
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(data.SkinInUse(), 5);

    states[6] = 1;
    EXPECT_FALSE(data.BuySkin(6));  // one gold short
    EXPECT_EQ(states[6], 1);
    EXPECT_FALSE(data.BuySkin(29));  // past the shop
    EXPECT_FALSE(data.PutSkinInUse(30));
    EXPECT_FALSE(data.PutSkinInUse(6));  // not owned
    EXPECT_TRUE(data.PutSkinInUse(0));
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(states[5], 2);
}

TEST_F(RulesTest, OpeningTheShopUnlocksByTrophiesAndOwnsFreeSkins) {
    std::vector<int>& states = data._SaveData.ArrShopEnemy;
    data._SaveData.mTrophy = 20;
    states[0] = 3;
    EXPECT_EQ(data.RefreshSkinStates(), 0);
    EXPECT_EQ(states[0], 2);  // free: owned; the shop puts it back in use
    EXPECT_EQ(states[1], 1);
    EXPECT_EQ(states[2], 1);
    EXPECT_EQ(states[3], 0);
}

TEST_F(RulesTest, GoldAndCountersStopAtTheirLimits) {
    data._SaveData.mGold = INT_MAX - 10;
    data.AddGold(50);
    EXPECT_EQ(data._SaveData.mGold, INT_MAX);
    EXPECT_TRUE(data.SpendGold(INT_MAX));
    EXPECT_EQ(data._SaveData.mGold, 0);
    EXPECT_FALSE(data.SpendGold(1));
    EXPECT_EQ(data._SaveData.mGold, 0);
    data._SaveData.Level = INT_MAX;
    data.CountMatch();
    EXPECT_EQ(data._SaveData.Level, INT_MAX);
    data._SaveData.mPowerWave = INT_MIN;
    data.WearOffPowerWave();
    EXPECT_EQ(data._SaveData.mPowerWave, 0);
    data.Rename("");
    EXPECT_EQ(data._SaveData.myPlayerName, "Player");
}

}  // namespace
}  // namespace game::testing

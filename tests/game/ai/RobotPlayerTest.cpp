#include <cmath>

#include "engine/core/ObjectPool.h"
#include "game/SceneFixture.h"
#include "game/ai/RobotPlayer.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/ui/UIGameStart.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;
using Tag = RobotPlayer::EnumSeekTag;

namespace {

// The real scene, paused: nothing moves unless a case moves it.
class RobotPlayerTest : public SceneFixture {
protected:
    RobotPlayer* robot() { return RobotPlayer::Instance; }
    CenterWall* wall() { return CenterWall::Instance; }
    Enemy* MyUnit(const Vector3& at, bool big = false) {
        auto* e = engine::ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, at, engine::IdentityRotation());
        e->SetIsMy(true, big, -1);
        e->SetIsSideUP();
        return e;
    }
    DJ* Pad(const Vector3& at) {
        auto* pad = engine::ObjectPool::Current().Spawn<DJ>(DJManager::Instance->DJPrefab, at, engine::IdentityRotation());
        pad->Init(DJ::EnumDJType::toBig);
        return pad;
    }
    void MoveWall(float z) {
        Vector3 p = wall()->transform()->position();
        wall()->transform()->SetPosition(Vector3(p.x, p.y, z));
        for (Enemy* e : EnemyManager::Instance->MyEnemyList) e->SetIsSideUP();
    }
    // No unit on either side: not even the menu's preview army.
    void ClearArmies() {
        auto* roster = EnemyManager::Instance;
        for (auto* list : {&roster->MyEnemyList, &roster->ThenEnemyList})
            while (!list->empty()) list->front()->DestroyPut(false);
    }
    // A match with no starting armies, so the wall stays put until dice release units.
    void StartEmptyMatch() {
        StartMatch();
        ClearArmies();
    }
    static bool Near(const Vector3& a, const Vector3& b) { return engine::Distance(a, b) < 1e-4f; }
};

TEST_F(RobotPlayerTest, DifficultyRangesAtTheLowestAndHighestIndex) {
    LoadScene();
    RobotPlayer* r = robot();
    const int top = static_cast<int>(r->DiffAIList.size()) - 1;
    ASSERT_GE(top, 4);
    EXPECT_GT(r->DiffAIList.front(), 50);  // the weakest aims mostly at random
    EXPECT_LT(r->DiffAIList.back(), 0);    // the strongest follows the player's aim
    struct Case {
        int id;
        float timeLo, timeHi, speedLo;
    };
    for (const Case& c : {Case{0, 1.1f, 2.0f, 8.0f}, Case{top, 0.1f, 1.0f, 13.0f}}) {
        float minTime = 9, maxTime = 0;
        for (int i = 0; i < 300; ++i) {
            r->SetDiff(c.id);
            EXPECT_EQ(r->AimTagRandom, r->DiffAIList[static_cast<size_t>(c.id)]);
            EXPECT_GE(r->AimTime, c.timeLo - 1e-4f);
            EXPECT_LE(r->AimTime, c.timeHi + 1e-4f);
            EXPECT_GE(r->AimSpeed, c.speedLo - 1e-4f);
            EXPECT_LE(r->AimSpeed, 14.5f + 1e-4f);
            // Hundredths, truncated.
            EXPECT_NEAR(r->AimTime * 100, std::round(r->AimTime * 100), 1e-3f);
            EXPECT_NEAR(r->AimSpeed * 100, std::round(r->AimSpeed * 100), 1e-3f);
            minTime = std::min(minTime, r->AimTime);
            maxTime = std::max(maxTime, r->AimTime);
        }
        EXPECT_LT(minTime, c.timeLo + 0.1f) << c.id;
        EXPECT_GT(maxTime, c.timeHi - 0.1f) << c.id;
    }
}

TEST_F(RobotPlayerTest, MatchSetUpTakesTheStagesDifficulty) {
    for (double trophies : {0.0, 1800.0}) {
        LoadScene(3, trophies);
        StartMatch();
        const int lv = UIGameStart::GetTrophyLv();
        const int d = OnceData::Instance()->_StageDates[static_cast<size_t>(lv)].difficulty;
        EXPECT_EQ(robot()->AimTagRandom, robot()->DiffAIList[static_cast<size_t>(d)]) << trophies;
    }
}

TEST_F(RobotPlayerTest, FixedTargets) {
    LoadScene();
    RobotPlayer* r = robot();
    r->mSeekTag = Tag::Zore;
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(0)));

    // One beyond the player's aim; (0, 0, 1) while the player aims nowhere.
    r->mSeekTag = Tag::Dice;
    r->mDiceVector = Vector3(2, 0, -3);
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(2, 0, -2)));
    r->mDiceVector = Vector3(0);
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(0, 0, 1)));

    // A fifth of the way from the pad nearest the opponent's end to that end.
    r->mSeekTag = Tag::DJ;
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(0, 0, 2)));
    Pad(Vector3(1, 0, -3));
    Pad(Vector3(2, 0, 5));
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(2, 0, 6)));
}

TEST_F(RobotPlayerTest, RandomTargetIsDrawnOnceBetweenTheWallAndTheFarLimit) {
    LoadScene();
    RobotPlayer* r = robot();
    struct Case {
        float wallZ, zHi;
    };
    // Past 0.6 of the way to the opponent's end the spot lies near the wall.
    for (const Case& c : {Case{0, 8}, Case{-3, 8}, Case{5.3f, 8}, Case{5.6f, 2}}) {
        MoveWall(c.wallZ);
        for (int i = 0; i < 50; ++i) {
            r->mSeekTag = Tag::Random;
            const Vector3 p = r->SeekTagVector();
            EXPECT_EQ(r->mSeekTag, Tag::RandomEnd);
            EXPECT_TRUE(p.x >= -4 && p.x <= 4) << p.x;
            EXPECT_GE(p.z, std::min(c.wallZ, c.zHi)) << c.wallZ;
            EXPECT_LE(p.z, std::max(c.wallZ, c.zHi)) << c.wallZ;
            EXPECT_EQ(p.y, 0);
            EXPECT_TRUE(Near(r->SeekTagVector(), p));  // kept for the whole throw
        }
    }
}

TEST_F(RobotPlayerTest, UnitTargets) {
    LoadScene();
    ClearArmies();
    RobotPlayer* r = robot();
    r->AimTagRandom = 0;

    // No player units: the origin; with a pad out, the tag moves on to the pad.
    r->mSeekTag = Tag::CampEnemy;
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(0)));
    EXPECT_EQ(r->mSeekTag, Tag::CampEnemy);

    // The least crowded unit in the player's half.
    MyUnit(Vector3(1, 0, -4));
    MyUnit(Vector3(1.2f, 0, -4));
    Enemy* alone = MyUnit(Vector3(-2, 0, -5));
    Enemy* intruder = MyUnit(Vector3(3, 0, 2));  // beyond the wall
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(-2, 0, -5)));
    EXPECT_EQ(r->mSeekTag, Tag::CampEnemy);

    // Wall past 0.8 of the way to the opponent's end: the intruders beyond it come first.
    MoveWall(7.5f);
    intruder->transform()->SetPosition(Vector3(3, 0, 8));
    intruder->SetIsSideUP();
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(3, 0, 8)));
    MoveWall(0);
    intruder->transform()->SetPosition(Vector3(3, 0, 2));
    intruder->SetIsSideUP();

    // The opponent winning and a pad out: go for the pad.
    Pad(Vector3(0, 0, 4));
    wall()->moveSpeed = -1;
    EXPECT_TRUE(Near(r->SeekTagVector(), Vector3(0)));
    EXPECT_EQ(r->mSeekTag, Tag::DJ);
    r->mSeekTag = Tag::CampEnemy;
    wall()->moveSpeed = 1;
    EXPECT_TRUE(Near(r->SeekTagVector(), alone->transform()->position()));
    EXPECT_EQ(r->mSeekTag, Tag::CampEnemy);

    // A negative aim tag turns the throw into one that follows the player's aim.
    for (int tag : {0, 50}) {
        r->AimTagRandom = tag;
        r->mSeekTag = Tag::CampEnemy;
        for (int i = 0; i < 100; ++i) r->SeekTagVector();
        EXPECT_EQ(r->mSeekTag, Tag::CampEnemy) << tag;
    }
    r->AimTagRandom = -1;  // 99 % per step
    int steps = 0;
    for (r->mSeekTag = Tag::CampEnemy; r->mSeekTag == Tag::CampEnemy && steps < 20; ++steps) r->SeekTagVector();
    EXPECT_EQ(r->mSeekTag, Tag::Dice);
}

TEST_F(RobotPlayerTest, NoUnitsButAPadSendsTheThrowToThePad) {
    LoadScene();
    ClearArmies();
    Pad(Vector3(1, 0, 5));
    robot()->mSeekTag = Tag::CampEnemy;
    EXPECT_TRUE(Near(robot()->SeekTagVector(), Vector3(0)));
    EXPECT_EQ(robot()->mSeekTag, Tag::DJ);
}

TEST_F(RobotPlayerTest, BubbleSortsKeepListOrderAmongEquals) {
    LoadScene();
    ClearArmies();
    RobotPlayer* r = robot();
    // Units: counts 2, 2 (a pair), 1, 1 (apart), and a big one alone counting 2.
    Enemy* pairA = MyUnit(Vector3(0, 0, -3));
    Enemy* pairB = MyUnit(Vector3(0.3f, 0, -3));
    Enemy* first = MyUnit(Vector3(-3, 0, -6));
    MyUnit(Vector3(3, 0, -6));
    Enemy* big = MyUnit(Vector3(-3, 0, -2), true);
    EXPECT_TRUE(Near(r->BubbleSortEnemy(EnemyManager::Instance->MyEnemyList, false), first->transform()->position()));
    EXPECT_EQ(pairA->mAround, 2);
    EXPECT_EQ(pairB->mAround, 2);
    EXPECT_EQ(big->mAround, 2);
    // Only the pair and the big one: equal counts, the earliest wins.
    const std::vector<Enemy*> tied{big, pairB, pairA};
    EXPECT_TRUE(Near(r->BubbleSortEnemy(tied, false), big->transform()->position()));
    // Nobody on the other half: zero, and every count reset.
    EXPECT_TRUE(Near(r->BubbleSortEnemy(tied, true), Vector3(0)));
    EXPECT_EQ(big->mAround, 0);
    EXPECT_TRUE(Near(r->BubbleSortEnemy({}, false), Vector3(0)));

    EXPECT_EQ(RobotPlayer::BubbleSortDJ({}), nullptr);
    DJ* low = Pad(Vector3(0, 0, -4));
    DJ* highA = Pad(Vector3(-2, 0, 3));
    DJ* highB = Pad(Vector3(2, 0, 3));
    EXPECT_EQ(RobotPlayer::BubbleSortDJ({low, highA, highB}), highA);
    EXPECT_EQ(RobotPlayer::BubbleSortDJ({highB, low, highA}), highB);
    EXPECT_EQ(RobotPlayer::BubbleSortDJ({low}), low);
}

// The tutorial matches have no opponent throws; from the fourth match on it throws.
TEST_F(RobotPlayerTest, ThrowsOnlyFromLevelThree) {
    for (int level : {0, 1, 2, 3}) {
        LoadScene(level);
        StartEmptyMatch();
        Step(50 * 12);
        if (level < 3) {
            EXPECT_EQ(gm->statsThen.diceThrown, 0) << level;
        } else {
            EXPECT_GT(gm->statsThen.diceThrown, 0) << level;
        }
    }
}

TEST_F(RobotPlayerTest, ThrowCycleDragsAtAimSpeedHoldsAndReleases) {
    LoadScene();
    StartEmptyMatch();
    RobotPlayer* r = robot();
    r->DiffAIList = {0, 0};
    r->SetDiff(0);
    const float aimTime = r->AimTime;
    int steps = 0;
    while (r->mState == RobotPlayer::EnumState::Sleep && steps < 50 * 10) {
        Step();
        ++steps;
    }
    ASSERT_EQ(r->mState, RobotPlayer::EnumState::MouseDrag);
    EXPECT_EQ(r->mSeekTag, Tag::CampEnemy);  // aim tag 0: never at random
    DicePlayer* die = r->_robotPlayer.get();
    ASSERT_NE(die, nullptr);
    EXPECT_FALSE(die->isMy);
    Vector3 last = r->movePosition;
    while (r->mState == RobotPlayer::EnumState::MouseDrag) {
        Step();
        // At most AimSpeed per second, but within 0.4 of the target it snaps onto it.
        EXPECT_LE(engine::Distance(r->movePosition, last), std::max(r->AimSpeed * 0.02f, 0.4f) + 1e-4f);
        last = r->movePosition;
    }
    ASSERT_EQ(r->mState, RobotPlayer::EnumState::MouseUp);
    const float heldFrom = engine::Time::time();
    while (r->mState == RobotPlayer::EnumState::MouseUp) Step();
    EXPECT_NEAR(engine::Time::time() - heldFrom, 0.5f * aimTime, 0.03f);
    Step();
    EXPECT_TRUE(die->mState == DicePlayer::EnumDiceState::Fire || die->mState == DicePlayer::EnumDiceState::Move);
}

}  // namespace

#include <cmath>

#include "game/field/FieldFixture.h"
#include "game/platform/ByteManager.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;
using T = Obstac::EnumObsType;
using M = Obstac::EnumObsMoveState;
using S = Obstac::EnummMoveSpeed;

namespace {

class ObstacleTest : public FieldFixture {};

// Degrees of the obstacle about the ring's centre, counted from where the first stands.
float AngleFromFirst(const Vector3& p, const Vector3& first) {
    const float a = std::atan2(p.x, p.z) - std::atan2(first.x, first.z);
    float deg = a * 180.0f / std::acos(-1.0f);
    while (deg < -0.01f) deg += 360;
    return std::fmod(deg, 360.0f);
}

TEST_F(ObstacleTest, RingStandsAtWholeDegreeStepsAroundTheManager) {
    struct Case {
        int count;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {4, {0, 90, 180, 270}},
        // 360 / 7 in whole degrees is 51: a wider gap of 54 degrees closes the ring.
        {7, {0, 51, 102, 153, 204, 255, 306}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LoadScene();
        Layout({c.count, -4, T::obWood, M::obRotate, S::Normal});
        const auto obstacles = Obstacles();
        ASSERT_EQ(obstacles.size(), static_cast<size_t>(c.count));
        const Vector3 first = obstacles[0]->transform()->position();
        EXPECT_NEAR(first.z, -4, 1e-4f);
        // One turning direction for the whole ring, whichever the engine's sign is.
        const float second = AngleFromFirst(obstacles[1]->transform()->position(), first);
        const bool mirrored = second > 180;
        for (int i = 0; i < c.count; ++i) {
            const Vector3 p = obstacles[static_cast<size_t>(i)]->transform()->position();
            EXPECT_NEAR(std::hypot(p.x, p.z), 4, 1e-4f);
            float a = AngleFromFirst(p, first);
            if (mirrored && a > 0.01f) a = 360 - a;
            EXPECT_NEAR(a, c.angles[static_cast<size_t>(i)], 0.01f) << "obstacle " << i;
            EXPECT_EQ(obstacles[static_cast<size_t>(i)]->centerTrans, gm->ObstacObj->transform());
        }
    }
}

TEST_F(ObstacleTest, RingTurnsAtItsSpeedClassAndStandsStillWhilePaused) {
    LoadScene();
    Layout({4, -4, T::obWood, M::obRotate, S::Fast});
    Obstac* o = Obstacles()[0];
    Step(5);  // paused: Start runs, nothing turns
    EXPECT_EQ(o->_MoveSpeed, 40.0f);
    EXPECT_NEAR(o->transform()->position().z, -4, 1e-4f);
    gm->isPause = false;
    Step(50);  // 40 degrees in one second
    const Vector3 p = o->transform()->position();
    EXPECT_NEAR(std::fabs(std::atan2(p.x, -p.z)) * 180 / std::acos(-1.0f), 40, 0.2f);
    EXPECT_NEAR(std::hypot(p.x, p.z), 4, 1e-3f);
}

TEST_F(ObstacleTest, ColumnStepsAlongTheFieldAndTurnsBackPastThreeAndAHalf) {
    LoadScene();
    Layout({3, -4, T::obWood, M::obRecMove, S::Slow});
    const auto column = Obstacles();
    ASSERT_EQ(column.size(), 3u);
    const float z[] = {0, -4, -8};
    const bool left[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(column[i]->transform()->position().z, z[i], 1e-5f);
        EXPECT_EQ(column[i]->isMoveLeft, left[i]);
    }
    Step();
    EXPECT_EQ(column[0]->_MoveSpeed, 15.0f);
    gm->isPause = false;
    // Sliding right at 1.5 units a second from just inside the turning point.
    Obstac* o = column[1];
    o->transform()->SetPosition(Vector3(3.49f, 0, -4));
    Step();
    EXPECT_NEAR(o->transform()->position().x, 3.52f, 1e-4f);
    EXPECT_TRUE(o->isMoveLeft);
    Step();
    EXPECT_NEAR(o->transform()->position().x, 3.49f, 1e-4f);
    EXPECT_TRUE(o->isMoveLeft);
}

TEST_F(ObstacleTest, DieShattersGlassIntoThirtyPiecesThatGoBackToThePool) {
    LoadScene();
    ObstacManager* m = Layout({3, -4, T::obGlass, M::obRecMove, S::Slow});
    auto& pool = engine::ObjectPool::Current();
    EXPECT_EQ(pool.CountFree(m->EffectFargPrefab), 90);  // 30 per obstacle, warmed
    Step();
    // Destroyed objects are freed at the end of the frame: hold the pane by a safe reference.
    engine::Ref<Obstac> pane(Obstacles()[1]);
    const Vector3 at = pane->transform()->position();
    gm->isPause = false;
    DicePlayer* die = FlyingDie(false, at + Vector3(0, 3, 0));
    int steps = 0;
    while (pane && steps < 100) {
        Step();
        ++steps;
    }
    ASSERT_LT(steps, 100) << "the die never hit the pane";
    EXPECT_EQ(Count("Fracture"), 1);
    EXPECT_EQ(pool.CountInUse(m->EffectFargPrefab), 30);
    Step();
    EXPECT_EQ(Obstacles().size(), 2u);
    // The die goes on through where the pane stood, down to the grass (or onto a small
    // shard lying there).
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_LT(die->transform()->position().y, 0.8f);
    EXPECT_EQ(Count("Fracture"), 1);
    Step(50 * 3);
    EXPECT_EQ(pool.CountInUse(m->EffectFargPrefab), 0);
}

TEST_F(ObstacleTest, DebrisPiecesLaunchWithinTheirRanges) {
    LoadScene();
    ObstacManager* m = Layout({1, -4, T::obGlass, M::obRecMove, S::Slow});
    Obstac* pane = Obstacles()[0];
    pane->AddEffectFarg();
    auto pieces = engine::Engine::Get().FindObjectsOfType<EffectFarg>();
    ASSERT_EQ(pieces.size(), 30u);
    const Vector3 at = pane->transform()->position();
    for (EffectFarg* f : pieces) {
        const Vector3 d = f->transform()->position() - at;
        EXPECT_TRUE(d.x >= -1 && d.x <= 1.1f && d.y >= -1 && d.y <= 1.1f && d.z >= -0.1f && d.z <= 0.2f);
        const float s = f->transform()->localScale().x;
        EXPECT_TRUE(s >= 0.09f && s <= 0.16f);
        const Vector3 v = f->_rigidbody->velocity();
        EXPECT_TRUE(v.x >= -4 && v.x <= 4.6f && v.y >= 2 && v.y <= 10 && v.z >= -4 && v.z <= 4.6f);
    }
    (void)m;
}

TEST_F(ObstacleTest, WoodIsHeardAndFeltOnEveryHitAndStays) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration);
        LoadScene();
        OnceData::Instance()->bIsVibrator = vibration;
        Layout({1, -4, T::obWood, M::obRecMove, S::Slow});
        Step();
        Obstac* board = Obstacles()[0];
        gm->isPause = false;
        // The opponent's die: it asks for no vibration of its own.
        DicePlayer* die = FlyingDie(false, board->transform()->position() + Vector3(0, 3, 0));
        const int before = ByteManager::Instance()->vibrations();
        const int heard = Count("DiceMove");
        int steps = 0;
        while (Count("DiceMove") == heard && steps < 100) {
            Step();
            ++steps;
        }
        ASSERT_LT(steps, 100) << "the die never hit the board";
        EXPECT_LT(die->transform()->position().y, 3.0f);
        EXPECT_GT(die->transform()->position().y, 1.0f);  // on the board, not on the grass
        EXPECT_EQ(ByteManager::Instance()->vibrations() - before, vibration ? 1 : 0);
        if (vibration) {
            EXPECT_EQ(ByteManager::Instance()->lastPattern()[1], 30);
        }
        EXPECT_FALSE(board->gameObject()->destroyed());
        OnceData::Instance()->bIsVibrator = true;
    }
}

TEST_F(ObstacleTest, StageLayoutAppearsWhenTheGroupIsActivated) {
    // Trophies 80: the third rank, whose obstacle index is 0 (four glass panes).
    LoadScene(3, 80);
    ASSERT_EQ(OnceData::Instance()->_StageDates[2].obstacle, 0);
    EXPECT_TRUE(Obstacles().empty());
    gm->ObstacObj->SetActive(true);
    const auto obstacles = Obstacles();
    ASSERT_EQ(obstacles.size(), static_cast<size_t>((*gm->_ObstacSprits)[0].mObsNum));
    EXPECT_EQ(obstacles[0]->mType, T::obGlass);
    // Every stage names a layout the scene has, or none.
    for (const StageDate& s : OnceData::Instance()->_StageDates)
        EXPECT_LT(s.obstacle, static_cast<int>(gm->_ObstacSprits->size())) << s.name;
}

}  // namespace

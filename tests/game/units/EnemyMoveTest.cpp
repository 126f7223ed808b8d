// A unit's steering, fighting, pushing, field bounds and crowd count.
#include "UnitFixture.h"

using namespace game;
using namespace game::testing;

namespace {

using EnemyMoveTest = UnitFixture;
using Action = Enemy::EnumAction;

// Places units at chosen spots and checks what one rule does to them. Some tests let Step run
// whole simulation steps, so contacts and timers come from the engine; others call EnemyAI,
// FixedUpdate or a collision handler directly, so that a single rule acts alone. Units start idle
// and ignore requests to run or push, which is why Release comes before such calls. Loops that
// spawn units see them gone by the end of a case, because leftovers in the roster could become
// targets in the next.
TEST_F(EnemyMoveTest, OpposingUnitsThatTouchAreBothRemoved) {
    struct Case {
        bool bigMine, bigTheirs;
    };
    // Size gives no advantage: a big unit is also gone after one touch and shows a single -1.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        platform.nullAudio().clear();
        Enemy* mine = Spawn(true, Vector3(0, 0, -4), c.bigMine);
        Enemy* theirs = Spawn(false, Vector3(0.3f, 0, -4), c.bigTheirs);
        Step();
        EXPECT_FALSE(mine->gameObject()->activeSelf());
        EXPECT_FALSE(theirs->gameObject()->activeSelf());
        EXPECT_TRUE(roster->MyEnemyList.empty());
        EXPECT_TRUE(roster->ThenEnemyList.empty());
        EXPECT_EQ(Sounds("EnemyOver"), 2);
        auto texts = Texts("-1");
        ASSERT_EQ(texts.size(), 2u);
        std::vector<Color> colors{texts[0]->_txtScore->color, texts[1]->_txtScore->color};
        EXPECT_NE(std::find(colors.begin(), colors.end(), gm->GetPlayerColor(true)), colors.end());
        EXPECT_NE(std::find(colors.begin(), colors.end(), gm->GetPlayerColor(false)), colors.end());
        EXPECT_TRUE(mine->effectDestory->activeSelf());
        EXPECT_TRUE(theirs->effectDestory->activeSelf());
        // Lets the -1 texts go back to the pool; otherwise the next case would find more than two.
        Step(40);
    }
}

TEST_F(EnemyMoveTest, TutorialTouchHidesTheOpponentAndSparesThePlayer) {
    gm->mHelp = 1;
    Enemy* mine = Spawn(true, Vector3(0, 0, -4));
    Enemy* theirs = Spawn(false, Vector3(0.3f, 0, -4));
    // A clock set to -5 cannot pass for the current time, so the equality below proves that the
    // touch wrote it.
    mine->_idelTime = theirs->_idelTime = -5;
    Step();
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    EXPECT_FALSE(theirs->gameObject()->activeSelf());
    // Hidden is not removed: the opponent keeps its place in the list, and the one -1 text is its
    // own.
    EXPECT_TRUE(Listed(roster->ThenEnemyList, theirs));
    EXPECT_EQ(Texts("-1").size(), 1u);
    EXPECT_FLOAT_EQ(mine->_idelTime, Time::time()) << "a touch restarts the player's unit's clock";
}

TEST_F(EnemyMoveTest, TeammatesTouchingOnlyRestartTheirClocks) {
    Enemy* a = Spawn(true, Vector3(0, 0, -4));
    Enemy* b = Spawn(true, Vector3(0.3f, 0, -4));
    a->_idelTime = b->_idelTime = -5;
    Step();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(a->_idelTime, Time::time());
    EXPECT_FLOAT_EQ(b->_idelTime, Time::time());
}

TEST_F(EnemyMoveTest, TargetIsFirstRunningIntruderElseFirstIntruder) {
    Enemy* hunter = Spawn(true, Vector3(0, 0, -6));
    Enemy* home = Spawn(false, Vector3(-2, 0, 5));      // in its own half: no intruder
    Enemy* idleIn = Spawn(false, Vector3(-3, 0, -3));   // intruder, standing
    Enemy* runA = Spawn(false, Vector3(3, 0, -2));      // intruder, will run
    Enemy* runB = Spawn(false, Vector3(1, 0, -4));      // intruder, will run
    // home now runs and stands first in the opponent's list, so it would be chosen if the search
    // looked at running alone and ignored the half.
    Release(home);
    struct Case {
        std::vector<Enemy*> running;
        Enemy* expected;
    };
    const Case cases[] = {
        {{}, idleIn},              // nobody runs: the first intruder in list order
        {{runB}, runB},            // the only running intruder
        {{runA, runB}, runA},      // two run: the first in list order
    };
    for (const Case& c : cases) {
        // Units released in an earlier case are still running. In the third case runB already runs
        // and runA joins it; runA wins because it was spawned first, not because it ran first.
        for (Enemy* e : c.running)
            if (e->mActionState == Action::Idle) Release(e);
        hunter->SeekEnemyTag();
        EXPECT_EQ(hunter->_targetPosition, c.expected->transform()->position());
    }
    // In the enemy's half a unit hunts the enemies at home there.
    Enemy* raider = Spawn(true, Vector3(2, 0, 6));
    raider->SeekEnemyTag();
    EXPECT_EQ(raider->_targetPosition, home->transform()->position());
    // No opposing unit in its half: no target.
    for (Enemy* e : {idleIn, runA, runB}) e->DestroyPut(false);
    hunter->SeekEnemyTag();
    EXPECT_EQ(hunter->_targetPosition, Vector3(0));
}

// One EnemyAI call moves the unit 3 * 0.02 = 0.06. The intruder lies 3 across and 4 ahead, 5 away,
// so the step is 0.036 in x and 0.048 in z. Checking length and direction apart tells a wrong
// speed from a wrong heading.
TEST_F(EnemyMoveTest, RunningUnitClosesOnItsTargetAtMoveSpeed) {
    gm->isPause = true;
    Enemy* hunter = Spawn(true, Vector3(0, 0, -6));
    Enemy* intruder = Spawn(false, Vector3(3, 0, -2));
    Release(hunter);
    const Vector3 before = hunter->transform()->position();
    hunter->EnemyAI();
    const Vector3 after = hunter->transform()->position();
    EXPECT_NEAR(glm::length(after - before), 3 * Time::kFixedDeltaTime, 1e-4);
    const Vector3 toTarget = glm::normalize(intruder->transform()->position() - before);
    EXPECT_NEAR(glm::dot(glm::normalize(after - before), toTarget), 1, 1e-4);
    EXPECT_GT(glm::dot(hunter->transform()->forward(), toTarget), 0.999f) << "it looks at its target";
}

TEST_F(EnemyMoveTest, WithNoEnemiesARunningUnitAdvancesStraightToTheWall) {
    for (bool isMy : {true, false}) {
        const float z = isMy ? -6.0f : 6.0f;
        Enemy* e = Spawn(isMy, Vector3(1.5f, 0, z));
        Step(26);  // 0.1 s idle, then 0.4 s of running
        EXPECT_EQ(e->mActionState, Action::Run);
        const Vector3 p = e->transform()->position();
        // The empty target is the origin. A unit chasing it from x 1.5 would drift toward x 0, so
        // a steady x shows that it goes straight ahead instead.
        EXPECT_NEAR(p.x, 1.5f, 0.02f);
        EXPECT_NEAR(std::fabs(p.z - z), 3 * 0.4f, 0.1f);
        EXPECT_LT(std::fabs(p.z), std::fabs(z)) << "toward the wall";
        EXPECT_GT(glm::dot(e->transform()->forward(), Vector3(0, 0, isMy ? 1 : -1)), 0.999f);
        e->DestroyPut(false);
    }
}

TEST_F(EnemyMoveTest, UnitReachesTheWallAndPushesIt) {
    Enemy* e = Spawn(true, Vector3(0, 0, -2.5f));
    // Two seconds: the unit idles for 0.1 s, needs under a second at speed 3 to reach the wall,
    // and has about a second left to push it more than 0.5 at speed 1.
    Step(100);
    EXPECT_EQ(e->mActionState, Action::Push);
    EXPECT_EQ(e->_animator->GetInteger("ActionState"), 2);
    EXPECT_GT(wall->transform()->position().z, 0.5f) << "the wall slides away from the player";
    EXPECT_FLOAT_EQ(wall->moveSpeed, 1.0f);
}

TEST_F(EnemyMoveTest, PusherInTheEnemysHalfTurnsOnAnEnemyStandingThere) {
    gm->isPause = true;
    // Lowering the wall to z -3 puts z -1 beyond it, so the unit counts as being in the enemy's
    // half without having walked there.
    wall->transform()->SetPosition(Vector3(0, 0.55f, -3));
    Enemy* pusher = Spawn(true, Vector3(0, 0, -1));  // above the wall: the enemy's half
    Release(pusher);
    pusher->SetActionState(Action::Push);
    pusher->EnemyAI();
    EXPECT_EQ(pusher->mActionState, Action::Push) << "nobody there yet";
    Enemy* defender = Spawn(false, Vector3(2, 0, 4));
    ASSERT_TRUE(defender->isMyCamp);
    pusher->EnemyAI();
    EXPECT_EQ(pusher->mActionState, Action::Run);
}

TEST_F(EnemyMoveTest, WallContactRules) {
    gm->isPause = true;
    struct Case {
        bool inOwnHalf;
        bool enemyThere;  // an opposing unit standing in the pusher's half
        Action expected;
    };
    const Case cases[] = {
        {true, false, Action::Push},
        {true, true, Action::Run},  // it has a target: it keeps running
        {false, false, Action::Push},
        {false, true, Action::Run},
    };
    for (const Case& c : cases) {
        const float z = c.inOwnHalf ? -0.6f : 0.6f;
        Enemy* e = Spawn(true, Vector3(0, 0, z));
        Enemy* other = c.enemyThere ? Spawn(false, Vector3(3, 0, c.inOwnHalf ? -4.0f : 4.0f)) : nullptr;
        Release(e);
        // In its own half the unit is given a target by a search first. In the enemy's half no
        // search is made here, and the contact itself must still take notice of the enemy standing
        // there.
        if (c.inOwnHalf) e->SeekEnemyTag();
        e->OnCollisionStay(TouchWall());
        EXPECT_EQ(e->mActionState, c.expected) << c.inOwnHalf << c.enemyThere;
        // Leaving the wall always means running.
        e->OnCollisionExit(TouchWall());
        EXPECT_EQ(e->mActionState, Action::Run);
        e->DestroyPut(false);
        if (other) other->DestroyPut(false);
    }
}

TEST_F(EnemyMoveTest, PushingSpreadsAlongTeammatesAndStopsWithThem) {
    gm->isPause = true;
    Enemy* front = Spawn(true, Vector3(0, 0, -1));
    Enemy* back = Spawn(true, Vector3(0, 0, -1.5f));
    Enemy* idle = Spawn(true, Vector3(0.5f, 0, -1.5f));
    Release(front);
    Release(back);
    front->SetActionState(Action::Push);
    // The contact is reported to the pushing unit, and it is the teammate it touches that changes
    // state.
    front->OnCollisionStay(Touch(back));
    front->OnCollisionStay(Touch(idle));
    EXPECT_EQ(back->mActionState, Action::Push);
    EXPECT_EQ(idle->mActionState, Action::Idle) << "an idle teammate is not pushed into pushing";
    back->OnCollisionExit(Touch(front));
    EXPECT_EQ(back->mActionState, Action::Run);
    back->_rigidbody->SetVelocity(Vector3(1, 0, 1));
    back->OnCollisionExit(Touch(idle));
    EXPECT_EQ(back->_rigidbody->velocity(), Vector3(0)) << "parting from an idle teammate stops it";
}

TEST_F(EnemyMoveTest, OffTheFieldAUnitSinksAndIsRemovedBelowMinusOne) {
    gm->isPause = true;  // no steering; the bounds still apply
    struct Case {
        Vector3 at;
        bool sinks;
    };
    // The field reaches 5 to each side in x and 10 in z. A unit beyond it sinks by 9 * 0.02 = 0.18
    // a step, so from about height 0 it passes -1 on the sixth step, at -1.08.
    const Case cases[] = {
        {{5.0f, 0, -3}, false},  // on the edge: still on the field
        {{-5.0f, 0, 3}, false},
        {{5.02f, 0, -3}, true},
        {{0, 0, -10.05f}, true},
    };
    for (const Case& c : cases) {
        platform.nullAudio().clear();
        Enemy* e = Spawn(true, c.at);
        const float y0 = e->transform()->position().y;
        // The unit's own move, apart from what the physics does after it.
        e->FixedUpdate();
        EXPECT_NEAR(e->transform()->position().y, c.sinks ? y0 - 9 * Time::kFixedDeltaTime : y0, 1e-5f);
        Step();
        if (!c.sinks) {
            Step(20);
            // The allowance of 0.05 is less than one sinking step of 0.18, so even one such step
            // in the twenty would show.
            EXPECT_GT(e->transform()->position().y, y0 - 0.05f) << c.at.x << " " << c.at.z;
            EXPECT_TRUE(Listed(roster->MyEnemyList, e));
            e->DestroyPut(false);
            continue;
        }
        int steps = 1;
        while (e->gameObject()->activeSelf() && steps < 50) {
            EXPECT_TRUE(Listed(roster->MyEnemyList, e));
            Step();
            ++steps;
        }
        EXPECT_LE(steps, 12) << "sinking at 9 units/s, it is soon below -1";
        EXPECT_FALSE(Listed(roster->MyEnemyList, e));
        EXPECT_EQ(Sounds("EnemyOver"), 1);
        Step(40);
    }
}

TEST_F(EnemyMoveTest, UnitTooCloseToTheWallIsPutBackTowardItsEnd) {
    gm->isPause = false;
    struct Case {
        bool isMy;
        float dz;  // from the wall
        float expectedDz;
    };
    // Inside the band, which includes 0.19 but not 0.25, a unit is shifted by 1 toward its own
    // end: down for the player, up for the opponent. So 0.1 becomes -0.9 even though that carries
    // the unit through the wall.
    const Case cases[] = {
        {true, 0.1f, -0.9f},  // above the wall, still sent toward the player's end
        {true, -0.15f, -1.15f},
        {false, -0.1f, 0.9f},
        {false, 0.19f, 1.19f},
        {true, 0.25f, 0.25f},  // outside the band
    };
    const float wz = wall->transform()->position().z;
    for (const Case& c : cases) {
        Enemy* e = Spawn(c.isMy, Vector3(2, 0, wz + c.dz));
        e->FixedUpdate();  // idle: the band alone moves it
        EXPECT_NEAR(e->transform()->position().z - wz, c.expectedDz, 1e-5) << c.isMy << " " << c.dz;
        EXPECT_NEAR(e->transform()->position().x, 2, 1e-6);
        e->DestroyPut(false);
    }
}

TEST_F(EnemyMoveTest, VelocityCaps) {
    Enemy* e = Spawn(true, Vector3(0, 0, -4));
    ASSERT_FLOAT_EQ(e->moveSpeed, 3);
    struct Case {
        bool alongZ;
        Vector3 before, after;
    };
    // A part above moveSpeed 3 is cut to half of it, 1.5, with its sign kept, and y is cleared
    // with it. So z -4 becomes -1.5 and y 2 becomes 0. Under the limit nothing changes, y
    // included; x 2 with z 7 passes SetVelocityX untouched because that looks at x alone.
    const Case cases[] = {
        {true, {0, 5, 4}, {0, 0, 1.5f}},
        {true, {0, 5, 2}, {0, 5, 2}},
        {true, {1, 2, -4}, {1, 0, -1.5f}},
        {true, {0, 0, 3}, {0, 0, 3}},  // exactly moveSpeed is not over it
        {false, {4, 5, 0}, {1.5f, 0, 0}},
        {false, {-4, 1, 2}, {-1.5f, 0, 2}},
        {false, {2, 1, 7}, {2, 1, 7}},
    };
    for (const Case& c : cases) {
        e->_rigidbody->SetVelocity(c.before);
        if (c.alongZ) e->SetVelocityZ(); else e->SetVelocityX();
        const Vector3 v = e->_rigidbody->velocity();
        EXPECT_NEAR(glm::length(v - c.after), 0, 1e-5) << c.before.x << "," << c.before.y << "," << c.before.z;
    }
}

TEST_F(EnemyMoveTest, CrowdCount) {
    struct Case {
        bool big;
        int expected;
    };
    for (const Case c : {Case{false, 4}, Case{true, 8}}) {
        Enemy* me = Spawn(true, Vector3(1, 0, -5), c.big);
        // Distances from me are 0.3, 0.45 and about 0.36 for the first three, which with me itself
        // makes 4, doubled to 8 when me is big.
        std::vector<Enemy*> others{
            Spawn(true, Vector3(1.3f, 0, -5)), Spawn(true, Vector3(1, 0, -5.45f)), Spawn(true, Vector3(0.7f, 0, -4.8f)),
            Spawn(true, Vector3(1.5f, 0, -5)),  // exactly 0.5 away: not counted
            Spawn(true, Vector3(3, 0, -5)),
            Spawn(false, Vector3(1.1f, 0, -5)),  // the opponent's units are not counted
        };
        me->mAround = 0;
        me->SetAround();
        EXPECT_EQ(me->mAround, c.expected) << "big " << c.big;
        others[0]->SetAround();
        EXPECT_EQ(others[0]->mAround, 3);  // itself, me and the one at x 1.5
        others.push_back(me);
        for (Enemy* e : others) e->DestroyPut(false);
    }
    Enemy* theirs = Spawn(false, Vector3(0, 0, 5));
    theirs->mAround = 7;
    theirs->SetAround();
    EXPECT_EQ(theirs->mAround, 7) << "an opponent's unit is left unchanged";
}

TEST_F(EnemyMoveTest, TutorialUnitStandsAndLeavesAfterOneSecond) {
    Enemy* e = Spawn(true, Vector3(0, 0, -5));
    e->_HelpID = 1;
    const Vector3 at = e->transform()->position();
    // 48 steps are 0.96 s, already far past the 0.1 s after which a playing unit would run; the 4
    // further ones bring it to 1.04 s.
    Step(48);
    EXPECT_EQ(e->mActionState, Action::Idle);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(e->transform()->position() - at), 0, 0.02);
    Step(4);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_TRUE(roster->MyEnemyList.empty());
}

}  // namespace

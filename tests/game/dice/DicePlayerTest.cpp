/*
 * Follows a die through its life on the fixture's small field: aimed from its tower, launched,
 * bounced or dropped off the edge, settled on a face and turned into units. State runs from Wait
 * through Aim, Fire and Move to Stop, and the die then goes back to the pool. Calls such as
 * SetKeyDown and SetMove act at once, while the rest happens in fixed steps, so a test steps the
 * engine before it looks at results of the simulation. Some tests write the state, position or
 * velocity directly to start in the middle of a flight. Cases that need a clean world call
 * BuildField, which replaces the objects behind the fixture's pointers.
 */
#include "TestMath.h"
#include "game/dice/DicePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/dice/DiceFixture.h"
#include "game/dice/PhysicsUtil.h"
#include "game/platform/ByteManager.h"

namespace game::testing {
namespace {

using State = DicePlayer::EnumDiceState;

// glm takes radians, while the cases below are written in degrees.
Quaternion Turn(float degrees, const Vector3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }


// ---- aiming ----

using DiceAimTest = DiceFixture;

// The height difference counts in these distances: (0, 0, -7) is about 2.24 away and (1.5, 0,
// -7.5) about 2.35. (0, 1, -6.5) is exactly 2.5 away, so the limit itself still belongs to the
// ignored zone.
TEST_F(DiceAimTest, AimingWithinReachOfTheDieIsIgnored) {
    DicePlayer* die = ActiveDie();
    ASSERT_EQ(die->transform()->position(), kMyTower);
    // All at most 2.5 from the die's centre (0, 1, -9).
    for (const Vector3& p : {Vector3(0, 0, -7), Vector3(1.5f, 0, -7.5f), Vector3(0, 1, -6.5f), Vector3(-2, 0, -9)}) {
        die->SetKeyDown(p);
        Step();
        EXPECT_EQ(die->mState, State::Wait);
        EXPECT_FALSE(Shown(die->lineRender));
        EXPECT_FALSE(Shown(die->endTrans));
    }
    // About 3.16 away, so the same die accepts it: the ignored attempts leave nothing behind that
    // blocks a later aim. State and marker change within the call, without a step.
    die->SetKeyDown(Vector3(0, 0, -6));
    EXPECT_EQ(die->mState, State::Aim);
    EXPECT_TRUE(Shown(die->lineRender));
    EXPECT_TRUE(Shown(die->endTrans));
}

TEST_F(DiceAimTest, MarkerStaysBetweenTheEndLines) {
    struct Case {
        Vector3 aim, marker;
    };
    // Only z is limited, to the towers' lines at -9 and 9; x passes through, even 7 on a floor
    // that ends at 5. One die takes all the aims in turn, so the marker has to follow a new point
    // while aiming is already under way.
    const Case cases[] = {
        {{0, 0, 15}, {0, 0, 9}},
        {{0, 0, -20}, {0, 0, -9}},
        {{2, 0, -15}, {2, 0, -9}},
        {{7, 0, 4}, {7, 0, 4}},  // across the field nothing is limited
    };
    DicePlayer* die = ActiveDie();
    for (const Case& c : cases) {
        die->SetKeyDown(c.aim);
        ExpectNear(die->endTrans->position(), c.marker);
    }
}

TEST_F(DiceAimTest, ArcHeightLineAndTowerFollowTheMarker) {
    struct Case {
        Vector3 marker;
        float height;
    };
    // Distances from the die at (0, 1, -9): 6, 10, 14, 30.
    const Case cases[] = {{{0, 1, -3}, 4}, {{0, 1, 1}, 5}, {{0, 1, 5}, 7}, {{30, 1, -9}, 11}};
    DicePlayer* die = ActiveDie();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        die->SetKeyDown(c.marker);
        Step();
        EXPECT_NEAR(die->height, c.height, 1e-4f);

        const Vector3 p = die->transform()->position();
        // The curve's control point is the midpoint between die and marker, raised by the arc
        // height.
        const Vector3 control = (p + c.marker) * 0.5f + Vector3(0, c.height, 0);
        const auto& line = die->lineRender->positions();
        // The 13 points start at 1/13 of the curve and not at the die itself; the last one lies on
        // the marker.
        ASSERT_EQ(line.size(), 13u);
        ExpectNear(line.front(), DicePlayer::GetBezierPoint(1.0f / 13, p, control, c.marker));
        ExpectNear(line.back(), c.marker);

        // The tower top and the die turn toward the marker, staying level.
        const Vector3 toward = glm::normalize(Vector3(c.marker.x - p.x, 0, c.marker.z - p.z));
        ExpectNear(myTower->towerTran->forward(), toward, 1e-3f);
        ExpectNear(die->transform()->forward(), toward, 1e-3f);
    }
}

TEST_F(DiceAimTest, ReleaseFiresOnlyFarEnoughFromTheLaunchPoint) {
    DicePlayer* die = ActiveDie();
    // Dragged behind the tower: the marker is pulled back onto the end line, 1 from the
    // launch point.
    die->SetKeyDown(Vector3(0, 0, -12));
    // A refused release leaves the die in Aim with its line showing and plays no sound, so the
    // player can go on aiming.
    die->SetMove();
    Step();
    EXPECT_EQ(die->mState, State::Aim);
    EXPECT_TRUE(Shown(die->lineRender));
    EXPECT_EQ(Sounded("DiceFire"), 0);

    // Aimed again, it goes.
    die->SetKeyDown(Vector3(0, 0, -1));
    // SetMove switches to Fire and plays the sound at once; the launch itself, and with it the
    // change to Move, waits for the next step.
    die->SetMove();
    EXPECT_EQ(die->mState, State::Fire);
    EXPECT_EQ(Sounded("DiceFire"), 1);
    Step();
    EXPECT_EQ(die->mState, State::Move);
}

TEST_F(DiceAimTest, DieInFlightOrAtRestIgnoresAiming) {
    DicePlayer* die = ActiveDie();
    die->SetKeyDown(Vector3(1, 0, -2));
    // The states are forced by hand and no step runs in the loop, so Fire cannot move on to Move
    // by itself and hide a change made by the calls under test.
    for (State s : {State::Fire, State::Move, State::Stop}) {
        die->mState = s;
        die->SetKeyDown(Vector3(-3, 0, 4));
        die->SetMove();
        EXPECT_EQ(die->mState, s);
        ExpectNear(die->endTrans->position(), Vector3(1, 0, -2));
    }
}

// ---- launch ----

using DiceLaunchTest = DiceFixture;

TEST_F(DiceLaunchTest, LaunchTakesTheBallisticVelocityAndASpin) {
    DicePlayer* die = ActiveDie();
    const Vector3 aim(1, 0, -1);
    die->SetKeyDown(aim);
    Step();
    // The step before this brings the arc height up to date for the new aim. The velocity has to
    // be worked out while the die is still at its tower, with half the arc height as the launch
    // uses it.
    const Vector3 v = PhysicsUtil::findInitialVelocity(kMyTower, aim, die->height * 0.5f, 0.11f);
    die->SetMove();
    Step();  // the launch, then one physics step

    EXPECT_EQ(die->mState, State::Move);
    EXPECT_TRUE(myTower->animator->GetBool("Fire"));
    const Vector3 got = die->_rigidbody->velocity();
    EXPECT_NEAR(got.x, v.x, 0.01f * std::fabs(v.x) + 1e-3f);
    EXPECT_NEAR(got.z, v.z, 0.01f * std::fabs(v.z));
    // One step of gravity is already taken off: 9.81 * 0.02 is about 0.196. The tolerances leave
    // room for a step of drag.
    EXPECT_NEAR(got.y, v.y - 9.81f * Time::kFixedDeltaTime, 0.05f);

    // Spin (a s, s, b s) with a, b in {-1, 0, 1} and s in 2..19, after one step of damping.
    const Vector3 w = die->_rigidbody->angularVelocity();
    EXPECT_GE(w.y, 2 * 0.95f);
    EXPECT_LE(w.y, 19.0f);
    // Damping scales the components alike, so dividing by the y spin cancels both s and the
    // damping and leaves a or b, which must be -1, 0 or 1. The division is sound because the
    // checks above keep y away from zero.
    for (float c : {w.x, w.z}) {
        const float ratio = c / w.y;
        EXPECT_NEAR(ratio, std::round(ratio), 1e-3f);
        EXPECT_LE(std::fabs(ratio), 1.0f + 1e-3f);
    }
}

TEST_F(DiceLaunchTest, ThirdTutorialMatchThrowsWithoutSpin) {
    struct Case {
        int mHelp;
        bool spins;
    };
    const Case cases[] = {{0, true}, {1, true}, {12, true}, {21, false}, {22, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mHelp);
        BuildField(3);
        // Set after BuildField, which creates a new GameManager and would discard an earlier
        // value.
        gm->mHelp = c.mHelp;
        DicePlayer* die = ActiveDie();
        Throw(die, Vector3(0, 0, -2));
        // The smallest spin has s = 2 and keeps about 1.9 after a step of damping, so a threshold
        // of 1 separates a weak spin from none.
        EXPECT_EQ(glm::length(die->_rigidbody->angularVelocity()) > 1.0f, c.spins);
    }
}

TEST_F(DiceLaunchTest, SideTakesItsNextDieOneSecondAfterTheThrow) {
    DicePlayer* first = ActiveDie();
    DicePlayer* second = QueueDie(true, kMyTower);
    // The far aim keeps the first die in the air for longer than a second, so the slot can only
    // change hands by the clock and not by a landing.
    Throw(first, Vector3(0, 0, 8));
    RunFor(0.9f);
    EXPECT_EQ(gm->P_My._Dice, first);
    // This brings the time since the throw to about 1.1 s, just past the handover.
    RunFor(0.2f);
    EXPECT_EQ(first->mState, State::Move);  // still flying
    EXPECT_EQ(gm->P_My._Dice, second);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FALSE(myTower->animator->GetBool("Fire"));
}

TEST_F(DiceLaunchTest, DieReusedByTheOtherSideStillFreesTheThrowersSlot) {
    DicePlayer* die = ActiveDie(true);
    Throw(die, Vector3(0, 0, -4));
    // Back in the pool early, and handed to the opponent before the second is over.
    die->DestroyPut();
    DicePlayer* reused = QueueDie(false, kThenTower);
    // The case depends on the pool handing out the very same object; with a different one the rest
    // would prove nothing.
    ASSERT_EQ(reused, die);
    Step();
    ASSERT_EQ(gm->P_Then._Dice, die);
    RunFor(1.0f);
    // The delayed release has to remember the side that threw. If it asked the die for its side
    // when the second is up, it would empty the opponent's slot and leave this one occupied.
    EXPECT_EQ(gm->P_My._Dice, nullptr);
    EXPECT_EQ(gm->P_Then._Dice, die);
}

// ---- landing ----

using DiceLandingRulesTest = DiceFixture;

TEST_F(DiceLandingRulesTest, SettlesByStillnessOrByAHeldTopFace) {
    enum class Motion { TiltOnceThenStill, WobbleSameFace, TurnToAnotherFaceThenStill };
    struct Case {
        const char* what;
        Motion motion;
        float restAfter;  // seconds after the reference moment
    };
    // Two clocks can end the roll: 0.5 s without a change of rotation, or 1.3 s with the same face
    // on top. An 8 degree tilt keeps face 1 up and restarts only the first clock; a 90 degree turn
    // brings up face 2, after which stillness is again the quicker way.
    const Case cases[] = {
        {"lies still after a last rotation change", Motion::TiltOnceThenStill, 0.5f},
        {"keeps tumbling on the same face", Motion::WobbleSameFace, 1.3f},
        {"rolls onto another face and lies still", Motion::TurnToAnotherFaceThenStill, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildField(1);
        DicePlayer* die = LandedDie(true, Vector3(0, 0.5f, -3), IdentityRotation());
        Step();  // the first step on the ground reads the top face
        float reference = Time::time();
        if (c.motion != Motion::WobbleSameFace) {
            const Quaternion q = c.motion == Motion::TiltOnceThenStill ? Turn(8, kRight) : Turn(90, kRight);
            die->transform()->SetRotation(q);
            reference = Time::time() + Time::kFixedDeltaTime;  // seen by the next step
        }
        float restedAt = -1;
        for (int i = 0; i < 150 && restedAt < 0; ++i) {
            // Alternating between 8 and -8 degrees changes the rotation in every step but never
            // the top face, so only the held-face clock can run out. The loop gives up after 150
            // steps, or 3 s.
            if (c.motion == Motion::WobbleSameFace) die->transform()->SetRotation(Turn(i % 2 ? 8.0f : -8.0f, kRight));
            Step();
            if (die->mState == State::Stop) restedAt = Time::time();
        }
        ASSERT_GT(restedAt, 0);
        // The limit has to be exceeded, not just reached, and the die must rest at the first step
        // after that: for 0.5 s, no later than 0.52 s plus a small rounding margin.
        EXPECT_GT(restedAt - reference, c.restAfter);
        EXPECT_LE(restedAt - reference, c.restAfter + Time::kFixedDeltaTime + 1e-3f);
    }
}

TEST_F(DiceLandingRulesTest, TopFaceIsTheHighestMarker) {
    struct Case {
        Quaternion rotation;
        int top;
    };
    // A quarter turn either way about each of two axes brings up the four side faces and a half
    // turn brings up 6. The last case tilts by 30 degrees about a diagonal, too little to lift
    // another marker above face 1.
    const Case cases[] = {
        {IdentityRotation(), 1}, {Turn(90, kRight), 2},   {Turn(90, kForward), 3},
        {Turn(-90, kForward), 4}, {Turn(-90, kRight), 5}, {Turn(180, kRight), 6},
        {Turn(30, glm::normalize(Vector3(1, 0, 1))), 1},
    };
    DicePlayer* die = ActiveDie();
    for (const Case& c : cases) {
        die->transform()->SetRotation(c.rotation);
        EXPECT_EQ(die->GetNum(), c.top);
    }
    // Opposite faces add up to 7.
    Transform* faces = die->transform()->GetChild(0);
    ASSERT_EQ(faces->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        Transform* f = faces->GetChild(i);
        for (int j = 0; j < 6; ++j) {
            Transform* g = faces->GetChild(j);
            // Markers on opposite faces have local positions that cancel out. This finds the pairs
            // by geometry, so the order of the children does not matter.
            if (glm::length(f->localPosition() + g->localPosition()) < 1e-4f) {
                EXPECT_EQ(std::stoi(f->gameObject()->name()) + std::stoi(g->gameObject()->name()), 7);
            }
        }
    }
}

TEST_F(DiceLandingRulesTest, EqualHeightsKeepTheEarlierMarker) {
    struct Case {
        std::vector<std::pair<std::string, float>> markers;  // name, height
        int top;
    };
    // A later marker wins only when it is strictly higher. The first case lists 5 before 2 at the
    // same height and expects 5, so it is the order that decides and not the smaller number.
    const Case cases[] = {
        {{{"5", 0.5f}, {"2", 0.5f}, {"1", 0}}, 5},
        {{{"1", 0}, {"3", 0.5f}, {"4", 0.5f}}, 3},
        {{{"6", 0.2f}, {"2", 0.3f}, {"4", 0.3f}}, 2},
        {{{"6", 0.2f}}, 6},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Die");
        GameObject* faces = GameObject::Create("Faces", g);
        for (const auto& [name, y] : c.markers)
            GameObject::Create(name, faces)->transform()->SetLocalPosition(Vector3(0, y, 0));
        // A bare component is enough here, as GetNum goes by the names and heights of the markers
        // under the first child.
        EXPECT_EQ(g->AddComponent<DicePlayer>()->GetNum(), c.top);
    }
}

TEST_F(DiceLandingRulesTest, CenterWallSendsTheDieBackIntoItsHalf) {
    struct Case {
        float z, vz;
        Vector3 bounce;
    };
    const Case cases[] = {{-1.6f, 6, {0, 2, -2}}, {1.6f, -6, {0, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        BuildField(1);
        DicePlayer* die = ActiveDie(c.z < 0);
        // Aiming across the wall puts the marker on show, so that finding it hidden after the
        // bounce means something.
        die->SetKeyDown(Vector3(0, 0, c.z < 0 ? 5 : -5));
        die->mState = State::Move;
        die->_rigidbody->SetKinematic(false);
        die->transform()->SetPosition(Vector3(0, 1.2f, c.z));
        die->_rigidbody->SetVelocity(Vector3(0, 0, c.vz));
        bool bounced = false;
        for (int i = 0; i < 30 && !bounced; ++i) {
            Step();
            // Checked after every step, because the bounce velocity is exact only in the step that
            // sets it; one more step of gravity would take about 0.196 off the upward 2.
            bounced = glm::length(die->_rigidbody->velocity() - c.bounce) < 1e-3f;
        }
        EXPECT_TRUE(bounced);
        EXPECT_FALSE(Shown(die->endTrans));
        EXPECT_GE(Sounded("DiceMove"), 1);
    }
}

TEST_F(DiceLandingRulesTest, FlyingDieKnocksOutOpposingUnits) {
    struct Case {
        const char* what;
        int mHelp;
        bool unitIsMy;
        bool listedAfter, shownAfter;  // right after the hit
    };
    const Case cases[] = {
        {"an opposing unit is removed", 0, false, false, false},
        {"in the tutorial it hides for 2 s", 1, false, true, false},
        {"a unit of the die's side is left alone", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildField(1);
        gm->mHelp = c.mHelp;
        Enemy* unit = PlaceUnit(c.unitIsMy, Vector3(0, 0, -3));
        DicePlayer* die = ActiveDie(true);
        die->SetKeyDown(Vector3(0, 0, 5));
        die->mState = State::Move;
        die->_rigidbody->SetKinematic(false);
        // The die starts 1.1 behind the unit and covers up to 1.8 in the 0.3 s at speed 6, enough
        // to run into it.
        die->transform()->SetPosition(Vector3(0, 0.55f, -4.1f));
        die->_rigidbody->SetVelocity(Vector3(0, 0, 6));
        RunFor(0.3f);
        auto& list = roster->List(c.unitIsMy);
        EXPECT_EQ(std::count(list.begin(), list.end(), unit) == 1, c.listedAfter);
        EXPECT_EQ(unit->gameObject()->activeSelf(), c.shownAfter);
        // A unit that was taken off the list does not come back, so the wait below is only for
        // those still listed.
        if (!c.listedAfter) continue;
        // The die leaves (no units of its own to meet the unit when it comes back).
        die->DestroyPut();
        RunFor(2.0f);
        EXPECT_TRUE(unit->gameObject()->activeSelf());
    }
}

TEST_F(DiceLandingRulesTest, DieFallingOffTheFieldReturnsWithoutUnits) {
    DicePlayer* die = ActiveDie();
    // The floor ends at x = 5, so an aim at 8 carries the die over the side.
    Throw(die, Vector3(8, 0, -9));  // past the field's side edge
    RunFor(2.0f);
    EXPECT_FALSE(die->gameObject()->activeSelf());
    EXPECT_FALSE(ObjectPool::Current().IsInUse(die->gameObject()));
    EXPECT_FALSE(Shown(die->endTrans));
    EXPECT_TRUE(roster->MyEnemyList.empty());
    // The end sound goes with releasing units, so a fallen die must not play it.
    EXPECT_EQ(Sounded("DiceEnd"), 0);
}

TEST_F(DiceLandingRulesTest, OnlyThePlayersDieVibratesOnEveryNewTopFace) {
    struct Case {
        bool isMy;
        bool changesFace;
        int requests;
    };
    // The first reading of the top face on the ground already counts as new, hence one request
    // without any turn and two with one. The last case expects 0 right after a case with 2, so the
    // count has to start again with each rebuilt world.
    const Case cases[] = {{true, false, 1}, {true, true, 2}, {false, true, 0}};
    for (const Case& c : cases) {
        BuildField(1);
        DicePlayer* die = LandedDie(c.isMy, Vector3(0, 0.5f, c.isMy ? -3.0f : 3.0f), IdentityRotation());
        Step(3);
        if (c.changesFace) die->transform()->SetRotation(Turn(90, kRight));
        // Longer than the 0.5 s of stillness needed, so the die has come to rest when the state is
        // checked.
        RunFor(1.0f);
        EXPECT_EQ(die->mState, State::Stop);
        EXPECT_EQ(ByteManager::Instance()->vibrations(), c.requests);
    }
}

TEST_F(DiceLandingRulesTest, RestingDieReleasesItsTopFaceInUnits) {
    struct Case {
        const char* what;
        Quaternion rotation;
        bool isDouble, isChinese;
        int mHelp;
        int units;
        std::string text;
    };
    const Case cases[] = {
        {"face 4", Turn(-90, kForward), false, false, 0, 4, "+4 units!"},
        {"face 4 on a doubling pad", Turn(-90, kForward), true, false, 0, 8, "+8 units!"},
        {"face 3 in Chinese", Turn(90, kForward), false, true, 0, 3, "+3 单位!"},
        {"face 6 in the tutorial", Turn(180, kRight), false, false, 1, 6, "+6 units!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildField(1);
        gm->isChinese = c.isChinese;
        gm->mHelp = c.mHelp;
        const Vector3 at(1, 0.5f, -3);
        DicePlayer* die = LandedDie(true, at, c.rotation);
        // Set by hand, since the fixture's field has no doubling pad. It doubles the units and the
        // number in the text alike: face 4 gives 8 of each.
        die->isDouble = c.isDouble;
        // The loop ends as soon as the die is hidden, so the units are measured before they drift
        // far from the landing point. It allows at most 100 steps, or 2 s.
        for (int i = 0; i < 100 && die->gameObject()->activeSelf(); ++i) Step();

        EXPECT_FALSE(ObjectPool::Current().IsInUse(die->gameObject()));
        EXPECT_EQ(Sounded("DiceEnd"), 1);
        // The die is pooled and not destroyed, so its fields can still be read here. The effect
        // has to stay visible where the die lay after the die itself is hidden.
        ASSERT_TRUE(die->effectDestory);
        EXPECT_TRUE(die->effectDestory->activeSelf());
        ExpectNear(die->effectDestory->transform()->position(), at);
        ExpectNear(die->effectDestory->transform()->localScale(), Vector3(3));

        ASSERT_EQ(static_cast<int>(roster->MyEnemyList.size()), c.units);
        for (Enemy* e : roster->MyEnemyList) {
            // Spread from -0.2 to 0.3 on both axes (a little more: the bodies push apart).
            const Vector3 p = e->transform()->position();
            EXPECT_GE(p.x - at.x, -0.2f - 0.1f);
            EXPECT_LE(p.x - at.x, 0.3f + 0.15f);
            EXPECT_GE(p.z - at.z, -0.2f - 0.1f);
            EXPECT_LE(p.z - at.z, 0.3f + 0.15f);
            EXPECT_TRUE(e->isMy);
            // Units carry the help ID current at their release, in a normal match as well as in
            // the tutorial; the help material is checked for the tutorial only.
            EXPECT_EQ(e->_HelpID, gm->GetHelpID());
            if (c.mHelp > 0) {
                EXPECT_EQ(e->_renderer->sharedMaterial, gm->_HelpMaterial);
            }
        }
        int texts = 0;
        for (EffectScore* s : Engine::Get().FindObjectsOfType<EffectScore>())
            if (s->_txtScore && s->_txtScore->text == c.text) ++texts;
        // One text announces the whole group, so a text per unit would fail here.
        EXPECT_EQ(texts, 1);
    }
}

}  // namespace
}  // namespace game::testing

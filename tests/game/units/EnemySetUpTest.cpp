// A unit's set-up, looks, animation values and removal.
#include "UnitFixture.h"

using namespace game;
using namespace game::testing;

namespace {

using EnemySetUpTest = UnitFixture;
using Action = Enemy::EnumAction;

// Checks how SetIsMy prepares a unit, how SetActionState drives its state and animation, and how
// DestroyPut and HelpHid take it off the field. Units come from an object pool, so a removed unit
// is later handed out again as the same object, and set-up has to overwrite what its last life
// left behind. DestroyPut takes the unit out of its list and returns it to the pool, whereas
// HelpHid hides it for a time while it stays listed and in use.
TEST_F(EnemySetUpTest, PoolReuseTakesScaleAndPowerFromTheNewSetUpAlone) {
    gm->P_My.mPower = 1.5f;
    gm->P_Then.mPower = 0.8f;
    Enemy* first = Spawn(true, Vector3(0, 0, -4), true);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.75f);
    EXPECT_FLOAT_EQ(first->mPower, 1.5f * 2);
    // Leaves the unit pushing, big and marked with a _HelpID before it goes back, so that anything
    // carried over shows up in the cases below.
    Release(first);
    first->SetActionState(Action::Push);
    first->_HelpID = 2;
    first->DestroyPut(false);

    struct Case {
        bool isMy, big;
        float scale, power;
    };
    // Power is the side's mPower, doubled for a big unit and negative for the opponent: -0.8 * 2 =
    // -1.6. Had it been worked out from the last unit's 3.0, the results would differ.
    const Case cases[] = {{false, false, 1.2f, -0.8f}, {true, false, 1.2f, 1.5f}, {false, true, 1.75f, -1.6f}};
    for (const Case& c : cases) {
        Enemy* e = Spawn(c.isMy, Vector3(0, 0, 4), c.big);
        EXPECT_EQ(e, first) << "the pool hands back the same unit";
        EXPECT_FLOAT_EQ(e->transform()->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(e->transform()->localScale().z, c.scale);
        EXPECT_FLOAT_EQ(e->mPower, c.power);
        EXPECT_EQ(e->mActionState, Action::Idle);
        EXPECT_EQ(e->_HelpID, 0);
        EXPECT_FALSE(e->isInGameUI);
        EXPECT_FALSE(e->effectDestory->activeSelf());
        EXPECT_TRUE(Listed(roster->List(c.isMy), e));
        EXPECT_FALSE(Listed(roster->List(!c.isMy), e));
        e->DestroyPut(false);
    }
}

TEST_F(EnemySetUpTest, IdleAndWinIgnoreRequests) {
    Enemy* idle = Spawn(true, Vector3(0, 0, -4));
    wall->moveSpeed = 0.7f;  // a recompute would set it to 0
    idle->SetActionState(Action::Win);
    EXPECT_EQ(idle->mActionState, Action::Idle);
    EXPECT_FLOAT_EQ(wall->moveSpeed, 0.7f);
    EXPECT_EQ(idle->_animator->GetInteger("ActionState"), 0);

    Enemy* winner = Spawn(true, Vector3(1, 0, -4));
    Release(winner);
    winner->SetActionState(Action::Win);
    EXPECT_EQ(winner->_animator->GetInteger("ActionState"), 4);
    // For SetActionState Win is final: not even a request for Idle changes it, and the animation
    // value stays at 4.
    for (Action a : {Action::Run, Action::Push, Action::Idle}) {
        winner->SetActionState(a);
        EXPECT_EQ(winner->mActionState, Action::Win);
        EXPECT_EQ(winner->_animator->GetInteger("ActionState"), 4);
    }
}

TEST_F(EnemySetUpTest, HalvesAndPushAnimationBySideOfTheWall) {
    wall->transform()->SetPosition(Vector3(0, 0.55f, 1.5f));
    struct Case {
        bool isMy;
        float z;
        bool sideUp, myCamp;
        int pushValue;
    };
    // A unit is up when its z is strictly above the wall's 1.5. The opponent's home is up and the
    // player's is not, so isMyCamp is true when isSideUP differs from isMy; pushing then shows 2
    // at home and 3 away. A player's unit at z 4 is up, away from home, and so gets 3.
    const Case cases[] = {
        {true, 1.5f, false, true, 2},    // level with the wall: the player's half
        {false, 1.5f, false, false, 3},  // ... which is the opponent's other half
        {true, 4.0f, true, false, 3},    // a player's unit pushing from the enemy's half
        {true, -2.0f, false, true, 2},
        {false, 4.0f, true, true, 2},
        {false, -2.0f, false, false, 3},
    };
    for (const Case& c : cases) {
        Enemy* e = Spawn(c.isMy, Vector3(0, 0, c.z));
        // The half has to be brought up to date before Push is requested, because the animation
        // value depends on it.
        e->SetIsSideUP();
        EXPECT_EQ(e->isSideUP, c.sideUp) << c.isMy << " z " << c.z;
        EXPECT_EQ(e->isMyCamp, c.myCamp) << c.isMy << " z " << c.z;
        Release(e);
        EXPECT_EQ(e->_animator->GetInteger("ActionState"), 1);
        e->SetActionState(Action::Push);
        EXPECT_EQ(e->_animator->GetInteger("ActionState"), c.pushValue) << c.isMy << " z " << c.z;
        e->DestroyPut(false);
    }
}

TEST_F(EnemySetUpTest, SkinPartFollowsTheSkin) {
    Enemy* e = ObjectPool::Current().Spawn<Enemy>(prefab, Vector3(0, 0, -4), IdentityRotation());
    struct Case {
        int skin;
        GameObject* anchor;
    };
    const Case cases[] = {{kSkinRed, e->_headObj}, {kSkinBlue, e->_armObj}, {kSkinPlain, nullptr}, {kSkinHat, e->_headObj}};
    GameObject* previous = nullptr;
    for (const Case& c : cases) {
        e->SetIsMy(true, false, c.skin);
        // The skin number indexes the table as the roster sorted it, not as the scene laid it out.
        const EnemySprit& skin = roster->_enemySprits[static_cast<size_t>(c.skin)];
        EXPECT_EQ(e->_renderer->sharedMaterial, skin._mater);
        // The unit is dressed again without being removed in between, so the old part must be
        // destroyed or parts would pile up. After kSkinPlain there is no part and nothing to
        // check.
        if (previous) {
            EXPECT_TRUE(previous->destroyed()) << "skin " << c.skin;
        }
        if (!c.anchor) {
            EXPECT_EQ(e->_addObj, nullptr);
            previous = nullptr;
            continue;
        }
        ASSERT_NE(e->_addObj, nullptr);
        Transform* part = e->_addObj->transform();
        EXPECT_EQ(part->parent(), c.anchor->transform());
        EXPECT_EQ(part->localPosition(), skin._bodyObj->localPosition);
        EXPECT_EQ(part->localScale(), skin._bodyObj->localScale);
        // For unit quaternions a dot product of 1 means the same rotation.
        EXPECT_NEAR(glm::dot(part->localRotation(), skin._bodyObj->localRotation), 1.0f, 1e-5f);
        previous = e->_addObj;
    }
}

TEST_F(EnemySetUpTest, PlayUnitWearsItsSidesSkin) {
    Enemy* mine = Spawn(true, Vector3(0, 0, -4));
    Enemy* theirs = Spawn(false, Vector3(0, 0, 4));
    EXPECT_EQ(mine->_renderer->sharedMaterial, roster->_enemySprits[kSkinRed]._mater);
    EXPECT_EQ(theirs->_renderer->sharedMaterial, roster->_enemySprits[kSkinBlue]._mater);
    EXPECT_EQ(theirs->_addObj->transform()->parent(), theirs->_armObj->transform());
}

TEST_F(EnemySetUpTest, ShopPreviewJoinsNoListAndNeverMoves) {
    Enemy* preview = ObjectPool::Current().Spawn<Enemy>(prefab, Vector3(2, 0, -4), IdentityRotation());
    // A skin of 0 or higher sets up a display unit; a playing one is set up with -1.
    preview->SetIsMy(true, false, kSkinHat);
    EXPECT_TRUE(preview->isInGameUI);
    EXPECT_TRUE(roster->MyEnemyList.empty());
    EXPECT_TRUE(roster->ThenEnemyList.empty());
    EXPECT_FALSE(preview->effectDestory->activeSelf());
    // 30 steps are 0.6 s; a playing unit would have left Idle after 0.1 s.
    Step(30);
    EXPECT_EQ(preview->mActionState, Action::Idle);
    EXPECT_NEAR(preview->transform()->position().x, 2, 1e-4);
    EXPECT_NEAR(preview->transform()->position().z, -4, 1e-4);
}

TEST_F(EnemySetUpTest, RemovalWithAndWithoutEffect) {
    struct Case {
        bool effect;
        long sounds;
        size_t texts;
    };
    for (const Case c : {Case{false, 0, 0}, Case{true, 1, 1}}) {
        platform.nullAudio().clear();
        Enemy* e = Spawn(false, Vector3(1, 0, 3));
        Release(e);
        e->SetActionState(Action::Push);
        // One opposing pusher of power 1 drives the wall at -1, so the drop to 0 below can be
        // seen.
        EXPECT_FLOAT_EQ(wall->moveSpeed, -1.0f);
        const int freeBefore = ObjectPool::Current().CountFree(prefab);
        e->DestroyPut(c.effect);
        EXPECT_EQ(Sounds("EnemyOver"), c.sounds);
        auto texts = Texts("-1");
        ASSERT_EQ(texts.size(), c.texts);
        if (c.effect) {
            EXPECT_EQ(texts[0]->_txtScore->color, gm->GetPlayerColor(false));
            EXPECT_EQ(texts[0]->transform()->position(), e->transform()->position());
        }
        EXPECT_EQ(e->effectDestory->activeSelf(), c.effect);
        if (c.effect) {
            auto* burst = e->effectDestory->GetComponentInChildren<ParticleBurst>();
            ASSERT_NE(burst, nullptr);
            EXPECT_TRUE(burst->isPlaying());
            EXPECT_EQ(burst->color, gm->GetPlayerColor(false)) << "the puff is in the unit's side colour";
            EXPECT_EQ(e->effectDestory->transform()->position(), e->transform()->position());
        }
        EXPECT_FALSE(e->gameObject()->activeSelf());
        EXPECT_EQ(ObjectPool::Current().CountFree(prefab), freeBefore + 1);
        EXPECT_TRUE(roster->ThenEnemyList.empty());
        EXPECT_FLOAT_EQ(wall->moveSpeed, 0.0f) << "a removed pusher stops pushing at once";
        // A second removal of the same unit shows nothing more.
        e->DestroyPut(true);
        EXPECT_EQ(Sounds("EnemyOver"), c.sounds);
        EXPECT_EQ(Texts("-1").size(), c.texts);
        Step(40);  // the text goes back to the pool
    }
}

TEST_F(EnemySetUpTest, TutorialHideKeepsTheUnitListedAndShowsItAfterTwoSeconds) {
    Enemy* e = Spawn(false, Vector3(1, 0, 3));
    const Vector3 at = e->transform()->position();
    gm->isPause = true;  // the field stands still; only the hide timer runs
    e->HelpHid();
    EXPECT_EQ(Sounds("EnemyOver"), 1);
    EXPECT_EQ(Texts("-1").size(), 1u);
    EXPECT_TRUE(e->effectDestory->activeSelf());
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_TRUE(ObjectPool::Current().IsInUse(e->gameObject()));
    // 95 steps are 1.9 s and the next 10 bring it to 2.1 s, so the unit must return in between.
    // The wait has to run on although the unit itself is inactive.
    Step(95);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(roster->ThenEnemyList, e));
    Step(10);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(e->transform()->position() - at), 0, 0.05);
}

TEST_F(EnemySetUpTest, HiddenUnitRemovedMeanwhileStaysInThePool) {
    Enemy* e = Spawn(false, Vector3(1, 0, 3));
    e->HelpHid();
    e->DestroyPut(false);
    // 110 steps are 2.2 s, past the moment when the hide would have ended. A unit shown then would
    // be active on the field while the pool counts it as free.
    Step(110);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_FALSE(ObjectPool::Current().IsInUse(e->gameObject()));
}

}  // namespace

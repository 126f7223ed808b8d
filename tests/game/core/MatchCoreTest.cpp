/*
 * Checks the rules of a match on the loaded scene: set-up and armies, tower queues and cooldown,
 * the wall, floating text, sounds and trophy levels. A typical test loads the scene, writes public
 * fields to force a state, then calls one method or steps frames and reads the result back. Loops
 * that need a fresh record or scene load and tear down once per case, so no units or clocks carry
 * over.
 */
#include <algorithm>
#include <set>

#include "game/SceneFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/core/Tower.h"
#include "game/dice/DicePlayer.h"
#include "game/field/EffectScore.h"
#include "game/platform/AudioManager.h"
#include "game/ui/UIGameStart.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

using MatchCoreTest = SceneFixture;

TEST_F(MatchCoreTest, TheLessonIsTheTutorialCodesTensDigitPlusOne) {
    LoadScene();
    // Code 12 has tens digit 1, so it is lesson 2; code 1 has tens digit 0, so lesson 1. Zero and
    // negative codes mean no lesson and must not reach the plus one.
    const std::pair<int, int> cases[] = {{0, 0}, {-3, 0}, {1, 1}, {2, 1}, {11, 2}, {12, 2}, {21, 3}, {22, 3}};
    for (auto [help, id] : cases) {
        gm->mHelp = help;
        EXPECT_EQ(gm->GetHelpID(), id) << help;
    }
}

// The AI's timings are cut, not rounded, to two decimals, towards zero on both sides.
TEST(MatchRulesTest, TwoDecimalsCutTowardsZero) {
    // The negative case tells cutting from flooring: -1.239 gives -1.23, where a floor would give
    // -1.24.
    const std::pair<float, float> cases[] = {{1.23987f, 1.23f}, {-1.239f, -1.23f}, {0.009f, 0.0f}, {2.0f, 2.0f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(GameManager::SetFloat2(in), out) << in;
}

TEST_F(MatchCoreTest, TutorialCodeFollowsTheLevel) {
    // Levels 0, 1 and 2 start at codes 1, 11 and 21, which GetHelpID maps to lessons 1, 2 and 3.
    // From level 3 on the code is 0.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 11}, {2, 21}, {3, 0}, {7, 0}};
    for (auto [level, help] : cases) {
        LoadScene(level);
        gm->OnGameCamera(true);
        EXPECT_EQ(gm->mHelp, help) << "Level " << level;
        TearDown();
    }
}

TEST_F(MatchCoreTest, MatchSetUpRunsOnce) {
    LoadScene();
    gm->P_My.mNumber = 3;
    gm->StartEnemy(true);
    gm->OnGameCamera(true);
    const size_t then = EnemyManager::Instance->ThenEnemyList.size();
    EXPECT_GT(then, 0u);
    // The second call must not spawn the opponent's army again, so the count taken after the first
    // call has to hold.
    gm->OnGameCamera(true);
    EXPECT_EQ(EnemyManager::Instance->ThenEnemyList.size(), then);
    EXPECT_TRUE(gm->cameraGame->gameObject()->activeSelf());
    EXPECT_FALSE(gm->cameraUI->gameObject()->activeSelf());
}

TEST_F(MatchCoreTest, PlayersSkinIsTheLastSlotInUse) {
    LoadScene();
    // The load by hand below does not register the scenes itself; it relies on LoadScene having
    // done so. This scene is dropped because its record has only slot 0 in use.
    TearDown();
    // Prepare a record with two slots in use before the scene loads.
    engine::FrameLoop::Reset();
    folder = std::make_unique<testing_support::TempFolder>("quillmar-skin");
    base = folder->path();
    store = std::make_shared<engine::KeyValueStore>(base);
    ReqData r;
    r.ArrShopEnemy[0] = 3;
    r.ArrShopEnemy[5] = 3;
    r.Level = 3;
    store->Set("QuillmarSave", r.ToJson());
    OnceData::SetStore(store);
    engine::FrameLoop::SetPlatform(&platform);
    engine::SceneManager::LoadSceneNow(kGameScene);
    // Read through Instance, since gm is set only in LoadScene and was not refreshed by the load
    // above.
    EXPECT_EQ(GameManager::Instance->P_My.mEnemyID, 5);
}

TEST_F(MatchCoreTest, PausedSidesTakeNoDice) {
    LoadScene();
    StartMatch();
    gm->isPause = true;
    // Adding still works while paused: the five dice queue up and 20 steps take none. The first
    // step after the pause moves one from the queue into _Dice, leaving four.
    for (int i = 0; i < 5; ++i) gm->p1Trans->AddPlayer(true);
    EXPECT_EQ(gm->P_My._DiceList.size(), 5u);
    Step(20);
    EXPECT_EQ(gm->P_My._Dice, nullptr);
    gm->isPause = false;
    Step();
    EXPECT_NE(gm->P_My._Dice, nullptr);
    EXPECT_EQ(gm->P_My._DiceList.size(), 4u);
}

TEST_F(MatchCoreTest, TowerQueueHoldsFiveAndLosesTheSixth) {
    LoadScene();
    StartMatch();
    gm->isPause = true;
    // The queue starts empty, so four calls give four dice. The fifth fills it, and the sixth
    // leaves the size at five.
    for (int i = 0; i < 4; ++i) gm->p2Trans->AddPlayer(false);
    EXPECT_EQ(gm->P_Then._DiceList.size(), 4u);
    gm->p2Trans->AddPlayer(false);
    EXPECT_EQ(gm->P_Then._DiceList.size(), 5u);
    gm->p2Trans->AddPlayer(false);
    EXPECT_EQ(gm->P_Then._DiceList.size(), 5u);
    for (DicePlayer* d : gm->P_Then._DiceList) {
        EXPECT_FALSE(d->isMy);
        EXPECT_FALSE(d->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(d->transform()->position().y, 1.0f);
    }
}

TEST_F(MatchCoreTest, TowerProducesOnlyPastTheCooldownAndNotWhilePaused) {
    LoadScene();
    StartMatch();
    Tower* t = gm->p1Trans;
    // The gauge floats over the tower, clear of its top (3 units up), where it can be seen.
    EXPECT_GT(t->_cdImage->transform()->position().y - t->transform()->position().y, 3.0f);
    gm->isPause = true;
    // The cooldown counts from this time. Starting it now and stepping ten times would move the
    // gauge if the pause did not hold it.
    t->_cdTime = engine::Time::time();
    const float fill = t->_cdImage->fillAmount();
    Step(10);
    EXPECT_FLOAT_EQ(t->_cdImage->fillAmount(), fill);
    // Unpaused: exactly createTimeMax after the last die is not yet enough.
    gm->isPause = false;
    // One step adds 0.02 s, so the first step sees an elapsed time of createTimeMax itself and the
    // second sees 0.02 s more. Only the second may restart the cooldown.
    t->_cdTime = engine::Time::time() + 0.02f - gm->createTimeMax;  // the next step lands exactly on it
    gm->P_My._DiceList.clear();
    gm->P_My._Dice = nullptr;
    const float cd = t->_cdTime;
    Step();
    EXPECT_FLOAT_EQ(t->_cdTime, cd);
    Step();
    EXPECT_GT(t->_cdTime, cd);
}

TEST_F(MatchCoreTest, TowerRestOrientation) {
    LoadScene();
    // Turned 30 degrees off first, so the check proves that SetFire(false) brings the tower back.
    // The opponent's tower rests facing -z, the player's facing +z.
    gm->p2Trans->towerTran->SetRotation(Euler(0, 30, 0));
    gm->p2Trans->SetFire(false);
    const Vector3 f = gm->p2Trans->towerTran->forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-4);
    gm->p1Trans->towerTran->SetRotation(Euler(0, 30, 0));
    gm->p1Trans->SetFire(false);
    EXPECT_NEAR(gm->p1Trans->towerTran->forward().z, 1.0f, 1e-4);
}

// Units pushing with given powers: the wall's speed is their balance, capped.
TEST_F(MatchCoreTest, WallSpeedIsTheBalanceOfPushersWithALimit) {
    LoadScene();
    StartMatch(0);
    struct Case {
        int my, then;
        float speed;
    };
    // Speed is the player's pushers minus the opponent's: 3 against 1 gives 2. Four against none
    // would give 4 and is held at 2.2, with the sign showing the direction.
    for (Case c : {Case{3, 1, 2.0f}, Case{4, 0, 2.2f}, Case{0, 4, -2.2f}, Case{1, 1, 0.0f}}) {
        // DestroyPut takes the unit out of its list, so the loop keeps removing the front instead
        // of iterating over a list that shrinks.
        auto& roster = *EnemyManager::Instance;
        while (!roster.MyEnemyList.empty()) roster.MyEnemyList.front()->DestroyPut(false);
        while (!roster.ThenEnemyList.empty()) roster.ThenEnemyList.front()->DestroyPut(false);
        for (int side = 0; side < 2; ++side) {
            const int n = side == 0 ? c.my : c.then;
            for (int i = 0; i < n; ++i) {
                auto* e = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, Vector3(i - 2.0f, 0, side ? 3 : -3),
                                                             IdentityRotation());
                e->SetIsMy(side == 0, false, -1);
                // Starts in Run so that the next call is a real change into Push.
                e->mActionState = Enemy::EnumAction::Run;
                e->SetActionState(Enemy::EnumAction::Push);
            }
        }
        EXPECT_NEAR(CenterWall::Instance->moveSpeed, c.speed, 1e-5) << c.my << " vs " << c.then;
    }
    // During the tutorial the wall keeps the speed it had.
    gm->mHelp = 1;
    // The last case left one pusher on each side at speed 0. Removing the opponent's would make
    // the balance 1, but with a tutorial code set the speed must stay 0.
    EnemyManager::Instance->ThenEnemyList.front()->DestroyPut(false);
    EXPECT_NEAR(CenterWall::Instance->moveSpeed, 0.0f, 1e-5);
}

TEST_F(MatchCoreTest, WallEndsTheMatchOnceAtEachEndLine) {
    for (int dir : {1, -1}) {
        LoadScene();
        StartMatch(0);
        CenterWall* wall = CenterWall::Instance;
        // Starts just short of the end line at 9. One step at speed 2 adds 0.04, which takes the
        // wall to 9.02 and past it, on either side.
        wall->transform()->SetPosition(Vector3(0, wall->transform()->position().y, dir * 8.98f));
        wall->moveSpeed = dir * 2.0f;
        Step();
        EXPECT_EQ(wall->outcome(), dir);
        EXPECT_TRUE(gm->isPause);
        EXPECT_NEAR(wall->GetLongProp(), dir * (8.98f + 0.04f) / 9.0f, 1e-4);
        const float z = wall->transform()->position().z;
        Step(150);  // 3 s: the result moment comes 2 s after the end line
        EXPECT_TRUE(wall->resultShown());
        EXPECT_FLOAT_EQ(wall->transform()->position().z, z);
        const auto& played = Played();
        // Exactly one sound after 3 s of further steps shows that the ending does not fire again
        // on later frames.
        EXPECT_EQ(std::count(played.begin(), played.end(), dir > 0 ? "Quillmar/sound/GameSuccess" : "Quillmar/sound/GameOver"), 1);
        TearDown();
    }
}

TEST_F(MatchCoreTest, PreviewFormationAndDeployment) {
    LoadScene();
    gm->P_My.mNumber = 14;
    gm->StartEnemy(true);
    auto& mine = EnemyManager::Instance->MyEnemyList;
    ASSERT_EQ(mine.size(), 14u);
    const Vector3 anchor = gm->starLandTrans->position();
    // Looks the unit up in the live list at each call, so it also serves for the rebuilt army
    // below.
    auto offset = [&](int i) { return mine[static_cast<size_t>(i)]->transform()->position() - anchor; };
    // Rows hold seven units, 1 apart, and the second row is shifted half a unit. Unit 0 stands at
    // -3, unit 7 at -2.5, and unit 13, six places further, at 3.5.
    EXPECT_NEAR(offset(0).x, -3.0f, 1e-4);
    EXPECT_NEAR(offset(7).x, -2.5f, 1e-4);
    EXPECT_NEAR(offset(13).x, 3.5f, 1e-4);
    EXPECT_NEAR(offset(7).z - offset(0).z, 1.0f, 1e-4);
    for (Enemy* e : mine) EXPECT_TRUE(e->isInGameUI);

    // Rebuilding leaves exactly the army size; the bonus spaces rows 1.2 apart.
    gm->Ad_BigEnemy = true;
    gm->StartEnemy(true);
    // Called twice on purpose: an army that was added to instead of replaced would count 28.
    gm->StartEnemy(true);
    ASSERT_EQ(mine.size(), 14u);
    EXPECT_NEAR(offset(7).z - offset(0).z, 1.2f, 1e-4);
    EXPECT_TRUE(mine[0]->isBig);

    gm->OnGameCamera(true);
    // Deployment moves the first row to 1 inside the player's end line, and the second row keeps
    // its 1.2 spacing behind that offset.
    EXPECT_NEAR(mine[0]->transform()->position().z, 1 - gm->MAP_HIGHT, 1e-3);
    EXPECT_NEAR(mine[7]->transform()->position().z, 1.2f + 1 - gm->MAP_HIGHT, 1e-3);
    for (Enemy* e : mine) EXPECT_FALSE(e->isInGameUI);
    // The opponent's army: first row at the far end line, never big.
    auto& theirs = EnemyManager::Instance->ThenEnemyList;
    ASSERT_FALSE(theirs.empty());
    EXPECT_NEAR(theirs[0]->transform()->position().z, gm->MAP_HIGHT - 1, 1e-3);
    EXPECT_FALSE(theirs[0]->isBig);
}

// A short army stands in the middle of the menu's stage, yet deploys from the left of its
// row as every army does.
TEST_F(MatchCoreTest, AShortPreviewArmyStandsInTheMiddleAndDeploysFromTheLeft) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "normal");
        LoadScene();
        gm->Ad_BigEnemy = big;
        gm->P_My.mNumber = 3;
        gm->StartEnemy(true);
        auto& mine = EnemyManager::Instance->MyEnemyList;
        ASSERT_EQ(mine.size(), 3u);
        const Vector3 anchor = gm->starLandTrans->position();
        // The bonus widens the spacing within a row as well, so both expectations scale with it.
        const float b = big ? 1.2f : 1.0f;
        EXPECT_NEAR(mine[0]->transform()->position().x - anchor.x, -b, 1e-4);
        EXPECT_NEAR(mine[1]->transform()->position().x - anchor.x, 0.0f, 1e-4);
        EXPECT_NEAR(mine[2]->transform()->position().x - anchor.x, b, 1e-4);
        // Deployed, unit i stands at b * (i - 3). Three big units go to -3.6, -2.4 and -1.2, the
        // left slots of a full row of seven, instead of being centred.
        gm->OnGameCamera(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(mine[static_cast<size_t>(i)]->transform()->position().x, b * (static_cast<float>(i) - 3.0f), 1e-4) << i;
        TearDown();
    }
}

TEST_F(MatchCoreTest, MenuDieHidesForArmiesOverFourRows) {
    // With seven to a row, 28 units fill four rows and 29 start a fifth. An empty army is valid
    // too: it has no units and keeps the die.
    for (auto [n, visible] : {std::pair{28, true}, std::pair{29, false}, std::pair{0, true}}) {
        LoadScene();
        gm->P_My.mNumber = n;
        gm->StartEnemy(true);
        EXPECT_EQ(gm->_MenuDiceObj->activeSelf(), visible) << n;
        EXPECT_EQ(EnemyManager::Instance->MyEnemyList.size(), static_cast<size_t>(n));
        TearDown();
    }
}

TEST_F(MatchCoreTest, OpponentSkinDiffersAndStaysInItsTier) {
    LoadScene();
    for (int mine : {0, 4, 8, 9, 17}) {
        gm->P_My.mEnemyID = mine;
        std::set<int> seen;
        // StartEnemy draws the opponent's skin anew each time. The set is ordered, so its first
        // and last elements are the lowest and highest skins drawn.
        for (int i = 0; i < 60; ++i) {
            gm->StartEnemy(true);
            seen.insert(gm->P_Then.mEnemyID);
        }
        EXPECT_FALSE(seen.count(mine));
        EXPECT_GE(*seen.begin(), 0);
        EXPECT_LT(*seen.rbegin(), mine / 9 + 9);
    }
}

TEST_F(MatchCoreTest, FloatingTextGrowsOnlyPastFourCodeUnits) {
    LoadScene();
    // Length is in UTF-16 units, not bytes: the two Chinese characters count one each, giving 6
    // where UTF-8 has 10 bytes. Four units is the last length that does not grow.
    const std::pair<const char*, int> lengths[] = {{"-1", 2}, {"+6 units!", 9}, {"+3 单位!", 6}, {"abcd", 4}, {"abcde", 5}};
    for (auto [s, n] : lengths) EXPECT_EQ(EffectScore::Utf16Length(s), n) << s;
    for (auto [s, n] : lengths) {
        gm->AddEffectScore(s, Vector3(0, 1, 0), Color(1, 0, 0, 1));
        Step(15);  // 0.3 s into the rise
        EffectScore* shown = nullptr;
        // Matched by text, since the scene may hold other pooled effects.
        for (auto* e : engine::Engine::Get().FindObjectsOfType<EffectScore>())
            if (e->_txtScore && e->_txtScore->text == s) shown = e;
        ASSERT_NE(shown, nullptr) << s;
        const float scale = shown->transform()->localScale().x;
        if (n > 4) {
            EXPECT_GT(scale, 1.2f) << s;
        } else {
            EXPECT_FLOAT_EQ(scale, 1.0f) << s;
        }
        EXPECT_GT(shown->transform()->position().y, 1.5f);
        Step(20);  // the rise is over: back in the pool
        EXPECT_FALSE(shown->gameObject()->activeSelf());
    }
}

TEST_F(MatchCoreTest, SoundSwitchAndOverlap) {
    LoadScene();
    // Drops whatever loading the scene played, so the exact comparison below sees only this test's
    // sounds.
    platform.nullAudio().clear();
    AudioManager::Instance->PlaySound("Button");
    AudioManager::Instance->PlaySound("DiceFire");
    EXPECT_EQ(Played(), (std::vector<std::string>{"Quillmar/sound/Button", "Quillmar/sound/DiceFire"}));
    OnceData::Instance()->bIsSound = false;
    AudioManager::Instance->PlaySound("Button");
    EXPECT_EQ(Played().size(), 2u);
    OnceData::Instance()->bIsSound = true;
    // An unknown clip name must be ignored even with sound on.
    AudioManager::Instance->PlaySound("NoSuchClip");
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(MatchCoreTest, TrophyLevelNeverReachesTheLastRow) {
    LoadScene();
    auto& stages = OnceData::Instance()->_StageDates;
    ASSERT_GE(stages.size(), 2u);
    // A reference into the live save data, so each assignment is what the next GetTrophyLv call
    // reads.
    auto& t = OnceData::Instance()->_SaveData.mTrophy;
    t = 0;
    EXPECT_EQ(UIGameStart::GetTrophyLv(), 0);
    // The threshold is inclusive: having exactly the second row's number already gives level 1.
    t = stages[1].number;
    EXPECT_EQ(UIGameStart::GetTrophyLv(), 1);
    t = stages.back().number + 1000.0;
    // However many trophies there are, the result stops at the last row but one; with six rows
    // that is index 4.
    EXPECT_EQ(UIGameStart::GetTrophyLv(), static_cast<int>(stages.size()) - 2);
}

}  // namespace


// Whole match cycles through the real screens: menu, pairing, tutorial, result, reload.
#include <cmath>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/driver/AutoPilot.h"
#include "game/ai/HelpPlayer.h"
#include "game/dice/DicePlayer.h"
#include "game/platform/ByteManager.h"
#include "game/platform/HostFixture.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReady.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;
using Menu = UIManager::EnumMenu;

namespace {

class MatchCycleTest : public HostFixture {
protected:
    ReqData& Save() { return OnceData::Instance()->_SaveData; }
    ReqData Stored() { return ReqData::FromJson(*store->Get("QuillmarSave")); }
    void RunFor(float seconds) { engine::FrameLoop::RunFor(seconds); }
    // Starts the match from the menu and lets the pairing run out.
    void StartAndPair() {
        UIGameStart::Instance->_ButtonStart->onClick.Invoke();
        RunFor(3.1f);
    }
    // The match ends as won or lost and the result screen has counted and saved.
    UIGameOver* Result(bool win) {
        UIManager::Instance->SetMenuIndex(win ? Menu::Win : Menu::Failed);
        RunFor(2.0f);
        return UIGameOver::Instance;
    }
    // Steps until the scene has been reloaded (or `seconds` have passed).
    bool UntilReloaded(float seconds) {
        engine::Ref<GameManager> before = GameManager::Instance;
        for (int i = 0; i < static_cast<int>(seconds * 50) && before; ++i) Step();
        return !before && GameManager::Instance;
    }
};

// Trophies and gold after one result, counted on screen, paid in coins and saved.
TEST_F(MatchCycleTest, TheResultPaysTrophiesAndGoldAndCountsTheMatch) {
    struct Case {
        const char* name;
        bool win;
        bool triple;
        engine::HostActivity::VideoAnswer host;
        int powerWave;
        double trophies;
        int gold;
    };
    using A = engine::HostActivity::VideoAnswer;
    const Case cases[] = {
        {"win", true, false, A::None, 0, 107, 30},
        {"loss", false, false, A::None, 1, 93, 10},
        {"win, triple, rewarding host", true, true, A::Reward, 2, 107, 90},
        {"loss, triple, rewarding host", false, true, A::Reward, 0, 93, 30},
        {"win, triple, silent host", true, true, A::None, 0, 107, 30},
        {"loss, triple, silent host", false, true, A::None, 0, 93, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetVideoAnswer(c.host);
        LoadScene(5, 100);
        Save().mPowerWave = c.powerWave;
        StartAndPair();
        ASSERT_FALSE(gm->isPause);
        gm->P_Then.mTrophy = 50;
        UIGameOver* over = Result(c.win);
        ASSERT_TRUE(over->countSaved());
        EXPECT_EQ(Stored().mTrophy, c.trophies);
        EXPECT_EQ(Stored().Level, 6);
        if (c.triple) {
            over->BtnContinueX3->onClick.Invoke();
            Step(2);
        }
        if (over->coinsInFlight() == 0) over->BtnContinue->onClick.Invoke();
        ASSERT_TRUE(UntilReloaded(4)) << "no reload";
        const ReqData r = Stored();
        EXPECT_EQ(r.mTrophy, c.trophies);
        EXPECT_EQ(r.mGold, c.gold);
        EXPECT_EQ(r.Level, 6);
        EXPECT_EQ(r.mPowerWave, std::max(0, c.powerWave - 1));
        EXPECT_EQ(UIManager::Instance->mMenuIndex, Menu::Start);
        SceneFixture::TearDown();
    }
}

// Triple gold pressed while the continue coins fly: whatever the coins have still to show
// is tripled, the total is exact and the scene reloads once. The base gold is in the
// save from the count on; the counter shows the coins as they land.
TEST_F(MatchCycleTest, ContinueThenTripleAtEveryCoinCountEndsInOneReloadWithTheRightTotal) {
    for (int landed = 0; landed < 10; ++landed) {
        SCOPED_TRACE(landed);
        LoadScene(5, 100);
        StartAndPair();
        UIGameOver* over = Result(true);
        const int results = UIGameOver::resultsDone();
        over->BtnContinue->onClick.Invoke();
        while (over->coinsInFlight() > 10 - landed) Step();
        // Coins may land together: each one has shown its 3.
        const int paid = std::stoi(over->_GoldText->text);
        EXPECT_EQ(paid, 3 * (10 - over->coinsInFlight()));
        EXPECT_EQ(Stored().mGold, 30);
        over->ContinueX3Click();  // the video's reward
        // The caption promises what the result will have paid in all.
        EXPECT_EQ(over->_RewardText->text, std::to_string(paid + 3 * (30 - paid)) + " won!");
        ASSERT_TRUE(UntilReloaded(4));
        EXPECT_EQ(UIGameOver::resultsDone(), results + 1);
        EXPECT_EQ(Stored().mGold, paid + 3 * (30 - paid));
        EXPECT_EQ(Save().mGold, Stored().mGold);  // nothing arrived after the reload
        SceneFixture::TearDown();
    }
}

// The opponent has fewer than 7 trophies, or the player has: the change is capped.
TEST_F(MatchCycleTest, TrophyChangesNeverTakeMoreThanThereIs) {
    struct Case {
        bool win;
        double mine;
        float theirs;
        double after;
    };
    const Case cases[] = {{true, 20, 3, 23}, {true, 20, 0, 20}, {false, 4, 10, 0}, {false, 7, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mine * 100 + c.theirs);
        LoadScene(5, c.mine);
        StartAndPair();
        gm->P_Then.mTrophy = c.theirs;
        UIGameOver* over = Result(c.win);
        EXPECT_TRUE(over->countSaved());
        EXPECT_EQ(Stored().mTrophy, c.after);
        SceneFixture::TearDown();
    }
}

// A fresh save: three guided matches with an idle opponent and the assist player
// throwing, then a normal one.
TEST_F(MatchCycleTest, AFreshSavePlaysThreeTutorialMatchesThenANormalOne) {
    LoadScene(0, 0, 3);
    AutoPilot* pilot = AutoPilot::Install(4, false);
    std::vector<AutoPilot::Result> results;
    pilot->SetResultListener([&results](const AutoPilot::Result& r) { results.push_back(r); });
    bool assisted[4] = {}, helpSeen[4] = {};
    int steps = 0;
    while (!pilot->finished() && steps < 50 * 60 * 20) {
        Step();
        ++steps;
        const size_t match = std::min<size_t>(results.size(), 3);
        if (HelpPlayer::Instance && HelpPlayer::Instance->mState != HelpPlayer::EnumState::Pause) assisted[match] = true;
        if (GameManager::Instance && GameManager::Instance->mHelp > 0) helpSeen[match] = true;
    }
    ASSERT_TRUE(pilot->finished());
    ASSERT_EQ(results.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& r = results[static_cast<size_t>(i)];
        EXPECT_EQ(r.tutorial, i < 3);
        EXPECT_EQ(helpSeen[i], i < 3);
        EXPECT_EQ(assisted[i], i < 3);
        if (i < 3) {
            EXPECT_EQ(r.diceThen, 0);  // the opponent waits out the tutorial
        }
        EXPECT_GT(r.diceMy, 0);
        EXPECT_EQ(r.level, i + 1);
    }
    EXPECT_GT(results[3].diceThen, 0);
}

// The assist player's target in each lesson, and the hand's offset as the drag starts.
TEST_F(MatchCycleTest, TheAssistPlayerAimsWhereEachLessonSays) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        LoadScene(level, 0, 5);
        StartAndPair();
        HelpPlayer* help = HelpPlayer::Instance;
        ASSERT_EQ(help->mState, HelpPlayer::EnumState::Pause);
        int steps = 0;
        while (help->mState != HelpPlayer::EnumState::MouseDrag && steps++ < 50 * 30) Step();
        ASSERT_EQ(help->mState, HelpPlayer::EnumState::MouseDrag);
        const Vector3 e = help->endPosition;
        if (level == 0) {
            EXPECT_EQ(e, Vector3(0, 0, -0.6f * gm->MAP_HIGHT));
        } else if (level == 2) {
            EXPECT_EQ(e, Vector3(0, 0, -0.35f * gm->MAP_HIGHT));
        }
        if (level == 1) {
            // The first opponent unit on its own half, one farther toward its end.
            Vector3 want(0);
            for (Enemy* u : EnemyManager::Instance->ThenEnemyList)
                if (u->isMyCamp) {
                    want = u->transform()->position() + Vector3(0, 0, 1);
                    break;
                }
            EXPECT_NEAR(e.x, want.x, 0.3f);
            EXPECT_NEAR(e.z, want.z, 0.3f);
        }
        // The hand starts 300 below its rest and rises.
        Step();
        const Vector3 hand = UIReady::Instance->_HelpHand->gameObject()->transform()->localPosition();
        EXPECT_NEAR(UIReady::Instance->_HelpHandDefaultVec.y - hand.y, 300, 20);
        SceneFixture::TearDown();
    }
}

// Pairing: paused for 3 s, opponents within reach of the player's trophies, English
// names in the English game; the bar and markers follow the wall.
TEST_F(MatchCycleTest, PairingStartsTheMatchAfterThreeSecondsAndTheBarFollowsTheWall) {
    LoadScene(5, 3);
    gm->isChinese = false;
    UIGameStart::Instance->_ButtonStart->onClick.Invoke();
    RunFor(2.9f);
    EXPECT_TRUE(gm->isPause);
    EXPECT_GE(gm->P_Then.mTrophy, 0);
    EXPECT_LE(gm->P_Then.mTrophy, 9);
    RunFor(0.2f);
    EXPECT_FALSE(gm->isPause);
    const std::string name = UIReady::Instance->thenName->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()->text;
    bool english = false;
    for (const NameInfo& n : OnceData::Instance()->_NameInfo) english |= n.english == name;
    EXPECT_TRUE(english) << name;

    UIReady* ready = UIReady::Instance;
    auto marker = [](Image* portrait, int i) { return portrait->gameObject()->transform()->GetChild(i)->gameObject()->activeSelf(); };
    gm->isPause = true;  // hold the wall where the test puts it
    CenterWall::Instance->transform()->SetPosition(Vector3(0, 0.35f, 4.5f));
    Step();
    EXPECT_NEAR(ready->_slider->value(), 0.75f, 0.01f);
    EXPECT_TRUE(marker(ready->myImage, 0));
    EXPECT_FALSE(marker(ready->thenImage, 0));
    CenterWall::Instance->transform()->SetPosition(Vector3(0, 0.35f, -9.0f));
    Step();
    EXPECT_TRUE(marker(ready->thenImage, 0));
    EXPECT_TRUE(marker(ready->myImage, 1));  // the player's loss marker
    EXPECT_FALSE(marker(ready->thenImage, 1));
}

// Upgrades: a video, then the price if the gold reaches it; one short changes nothing.
TEST_F(MatchCycleTest, AnUpgradeCostsItsPriceOrSaysThereIsTooLittleGold) {
    struct Case {
        bool power;
        int goldShort;  // 0: exactly the price
    };
    for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
        SCOPED_TRACE(std::to_string(c.power) + std::to_string(c.goldShort));
        host.SetVideoAnswer(engine::HostActivity::VideoAnswer::Reward);
        LoadScene(5, 0);
        const EnemyUpdate& row = OnceData::Instance()->_enemyUpdates[0];
        const int price = c.power ? row.Pmoney : row.Nmoney;
        Save().mGold = price - c.goldShort;
        UIGameStart* menu = UIGameStart::Instance;
        Button* button = c.power ? menu->_ButtonEnemyPower : menu->_ButtonEnemyNum;
        button->onClick.Invoke();
        Step(2);
        const ReqData r = Stored();
        const int level = c.power ? r.myStarPowerLv : r.myStarNumLv;
        auto* label = button->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
        if (c.goldShort == 0) {
            EXPECT_EQ(level, 1);
            EXPECT_EQ(r.mGold, 0);
            EXPECT_EQ(label->text, "LVL 1");
            EXPECT_EQ(r.mPowerWave, c.power ? 2 : 0);
            if (!c.power) {
                EXPECT_EQ(gm->P_My.mNumber, OnceData::Instance()->_enemyUpdates[1].Number);
            }
        } else {
            EXPECT_EQ(Save().myStarNumLv + Save().myStarPowerLv, 0);
            EXPECT_EQ(Save().mGold, price - 1);
            EXPECT_EQ(label->text, "LVL 0");
            TooltipUI* tip = ByteManager::Instance()->TipUI.get();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->textUI->text, "金币不足");
            EXPECT_TRUE(tip->gameObject()->activeInHierarchy());
        }
        SceneFixture::TearDown();
    }
}

// The name field shows the stored name: focusing it and leaving keeps it; an empty
// edit becomes "Player"; a long one is cut to the field's limit.
TEST_F(MatchCycleTest, TheNameSurvivesAFocusAndLeave) {
    LoadScene(5, 0);
    Save().myPlayerName = "Mira";
    OnceData::Instance()->Save();
    engine::SceneManager::LoadSceneNow(kGameScene);  // the menu opens over the stored name
    InputField* field = UIGameStart::Instance->_inputName;
    EXPECT_EQ(field->text(), "Mira");
    field->ActivateInputField();
    field->DeactivateInputField();
    EXPECT_EQ(Stored().myPlayerName, "Mira");
    field->ActivateInputField();
    field->SetText("");
    field->DeactivateInputField();
    EXPECT_EQ(Stored().myPlayerName, "Player");
    field->ActivateInputField();
    field->SetText("Abcdefghijklmnopq");
    field->DeactivateInputField();
    EXPECT_EQ(Stored().myPlayerName, "Abcdefghijkl");
}

// A stored name longer than the field takes shows cut, and stays whole until the player
// edits it.
TEST_F(MatchCycleTest, ALongStoredNameIsNotCutByAFocusAndLeave) {
    LoadScene(5, 0);
    Save().myPlayerName = "Abcdefghijklmnop";
    OnceData::Instance()->Save();
    engine::SceneManager::LoadSceneNow(kGameScene);
    InputField* field = UIGameStart::Instance->_inputName;
    EXPECT_EQ(field->text(), "Abcdefghijkl");
    field->ActivateInputField();
    field->DeactivateInputField();
    EXPECT_EQ(Stored().myPlayerName, "Abcdefghijklmnop");
    field->ActivateInputField();
    field->SetText("Abcdefghijk");
    field->DeactivateInputField();
    EXPECT_EQ(Stored().myPlayerName, "Abcdefghijk");
}

// A save whose trophies lie beyond an int: the opponent is drawn inside the int range,
// the win counts its 0..7 and is stored.
TEST_F(MatchCycleTest, AWinAtACountBeyondAnIntIsCountedAndStored) {
    for (double trophies : {3e9, 1e300}) {
        SCOPED_TRACE(trophies);
        LoadScene(5, 0);
        Save().mTrophy = trophies;
        StartAndPair();
        EXPECT_GE(gm->P_Then.mTrophy, 0);
        UIGameOver* over = Result(true);
        RunFor(2.0f);
        ASSERT_TRUE(over->countSaved());
        EXPECT_GE(Stored().mTrophy, trophies);
        EXPECT_LE(Stored().mTrophy, trophies + 7);
        EXPECT_EQ(Stored().mGold, 30);
        SceneFixture::TearDown();
    }
}

// The base gold is stored with the trophy count: a game ended on the result screen
// before the coins land has been paid it; the triple gold's extra is stored as the
// screen goes.
TEST_F(MatchCycleTest, AResultScreenLeftBeforeTheCoinsLandHasPaidTheGold) {
    struct Case {
        const char* name;
        bool triple;
        int gold;
    };
    for (const Case& c : {Case{"continue", false, 30}, Case{"triple gold", true, 90}}) {
        SCOPED_TRACE(c.name);
        host.SetVideoAnswer(engine::HostActivity::VideoAnswer::Reward);
        LoadScene(5, 0);
        StartAndPair();
        gm->P_Then.mTrophy = 50;
        UIGameOver* over = Result(true);
        ASSERT_TRUE(over->countSaved());
        EXPECT_EQ(Stored().mGold, 30);
        EXPECT_EQ(over->_GoldText->text, "0");  // the counter waits for the coins
        (c.triple ? over->BtnContinueX3 : over->BtnContinue)->onClick.Invoke();
        Step(3);
        ASSERT_GT(over->coinsInFlight(), 0);
        GameObject::Destroy(over->gameObject());  // the screen goes (Back, a reload)
        Step();
        EXPECT_EQ(Stored().mGold, c.gold);
        SceneFixture::TearDown();
    }
}

// A menu reward that arrives once the match has started leaves the field alone; the
// big-unit bonus it paid for goes to the next match.
TEST_F(MatchCycleTest, AMenuRewardArrivingDuringTheMatchChangesNothing) {
    LoadScene(5, 0);
    UIGameStart::Instance->_ButtonBigEnemy->onClick.Invoke();  // the video is asked for
    StartAndPair();
    const size_t units = EnemyManager::Instance->MyEnemyList.size();
    Reward();
    Step(2);
    EXPECT_FALSE(gm->Ad_BigEnemy);
    EXPECT_EQ(EnemyManager::Instance->MyEnemyList.size(), units);
    for (Enemy* e : EnemyManager::Instance->MyEnemyList) EXPECT_LT(std::fabs(e->transform()->position().x), 6);
    engine::SceneManager::LoadSceneNow(kGameScene);
    Step(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_TRUE(GameManager::Instance->Ad_BigEnemy);
    EXPECT_FALSE(UIGameStart::Instance->_ButtonBigEnemy->interactable);
    engine::SceneManager::LoadSceneNow(kGameScene);  // one match only
    Step(2);
    EXPECT_FALSE(GameManager::Instance->Ad_BigEnemy);
}

// The preview army stands on its stage while the menu shows and then takes the field.
TEST_F(MatchCycleTest, ThePreviewArmySurvivesTheMenuAndTakesTheField) {
    LoadScene(5, 0);
    RunFor(2.0f);
    const size_t units = EnemyManager::Instance->MyEnemyList.size();
    ASSERT_GT(units, 0u);
    StartAndPair();
    RunFor(0.5f);
    ASSERT_EQ(EnemyManager::Instance->MyEnemyList.size(), units);
    for (Enemy* e : EnemyManager::Instance->MyEnemyList) {
        const Vector3 p = e->transform()->position();
        EXPECT_NEAR(p.y, 0, 0.3f);
        EXPECT_LT(std::fabs(p.x), gm->MAP_WIDE);
        EXPECT_LT(p.z, 0);
    }
}

}  // namespace

/*
 * Drives the screen switcher in the game scene and checks what a change of screen does to the
 * panels, the pause, the cameras and the calls made to the host. The tests move about with
 * SetMenuIndex, read the panels through Shown and count the host's recorded calls, clearing them
 * first where only the next switch matters. The count of result screens is static and outlives a
 * scene reload, so the fixture resets it around each test. Asking for the current screen again
 * does nothing, so tests that want several results go through Ready in between.
 */
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/OnceData.h"
#include "game/platform/HostFixture.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIManager.h"

using namespace game;
using namespace game::testing;
using Menu = UIManager::EnumMenu;

namespace {

class ScreenSwitchTest : public HostFixture {
protected:
    UIManager* ui() { return UIManager::Instance; }
    // The order here is the order of the flags in the expected lists: start, shop, result,
    // settings, ready. The pointers are fetched on each call because a reload brings a new
    // switcher.
    std::vector<GameObject*> Panels() {
        return {ui()->menuStar, ui()->menuShop, ui()->menuResult, ui()->menuSetting, ui()->menuReady};
    }
    // The panels shown, by position in Panels().
    std::vector<bool> Shown() {
        std::vector<bool> out;
        for (GameObject* p : Panels()) out.push_back(p->activeSelf());
        return out;
    }
};

TEST_F(ScreenSwitchTest, TheSceneOpensOnThePausedMainMenuWithItsBanner) {
    LoadScene();
    EXPECT_EQ(ui()->mMenuIndex, Menu::Start);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_TRUE(gm->isPause);
    EXPECT_TRUE(gm->cameraUI->gameObject()->activeSelf());
    EXPECT_FALSE(gm->cameraGame->gameObject()->activeSelf());
    EXPECT_EQ(Calls("ShowBanner"), 1);
    EXPECT_EQ(host.calls().front().second, std::vector<int>{0});
    const char* names[] = {"UIGameStart", "UIShop", "UIGameOver", "UISetting", "UIReady"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Panels()[i]->name(), names[i]);
}

TEST_F(ScreenSwitchTest, EachScreenShowsItsPanelAlone) {
    struct Case {
        Menu menu;
        std::vector<bool> shown;
        bool gameCamera;
    };
    // The order of the rows matters. Each screen must differ from the one before it, or the switch
    // would do nothing, and Failed follows Start, where the game camera is already off. Win and
    // Failed share one panel, and Setting is expected to show none of the five.
    const Case cases[] = {
        {Menu::Ready, {false, false, false, false, true}, true},
        {Menu::Win, {false, false, true, false, false}, true},
        {Menu::Shop, {false, true, false, false, false}, true},
        {Menu::Setting, {false, false, false, false, false}, true},
        {Menu::Empty, {false, false, false, false, false}, true},
        {Menu::Start, {true, false, false, false, false}, false},
        {Menu::Failed, {false, false, true, false, false}, false},
    };
    LoadScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.menu));
        // Cleared before each switch, so that a pause seen afterwards was set by that switch.
        gm->isPause = false;
        ui()->SetMenuIndex(c.menu);
        EXPECT_EQ(ui()->mMenuIndex, c.menu);
        EXPECT_TRUE(gm->isPause);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(gm->cameraGame->gameObject()->activeSelf(), c.gameCamera);
    }
}

// The record button stands over every screen, but the shop and the settings are windows
// over the whole screen: they hide it and take its presses.
TEST_F(ScreenSwitchTest, TheShopAndTheSettingsCoverTheRecordButton) {
    LoadScene();
    GameObject* record = GameObject::Find("VideoRecordBtn");
    ASSERT_NE(record, nullptr);
    const Vector2 at = record->GetComponent<RectTransform>()->ScreenRect().center();
    // First the button must be hit with no window open, or the checks below would prove nothing.
    EXPECT_EQ(EventSystem::TargetAt(at), record);
    for (GameObject* window : {ui()->menuShop, ui()->menuSetting}) {
        SCOPED_TRACE(window->name());
        window->SetActive(true);
        engine::FrameLoop::Frame(0.02f);
        EXPECT_NE(EventSystem::TargetAt(at), record);
        const auto hits = EventSystem::RaycastAll(at);
        ASSERT_FALSE(hits.empty());
        // The first hit is the topmost one. Climbing its parents ends at the window if the hit
        // belongs to it, and at null otherwise.
        const Transform* t = hits.front()->transform();
        while (t && t != window->transform()) t = t->parent();
        EXPECT_EQ(t, window->transform()) << "the topmost graphic there is " << hits.front()->gameObject()->name();
        window->SetActive(false);
        engine::FrameLoop::Frame(0.02f);
    }
}

TEST_F(ScreenSwitchTest, TheCurrentScreenAgainChangesNothing) {
    LoadScene();
    ui()->SetMenuIndex(Menu::Ready);
    ui()->SetMenuIndex(Menu::Win);
    // The pause is lifted by hand as a marker, since a real switch would set it again.
    gm->isPause = false;
    host.clear();
    const int num = TorvelAdsManager::num;
    ui()->SetMenuIndex(Menu::Win);
    EXPECT_FALSE(gm->isPause);
    EXPECT_EQ(TorvelAdsManager::num, num);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(ScreenSwitchTest, EveryThirdResultScreenSinceStartUpAsksForAnInterstitial) {
    LoadScene();
    // Result screens 1 to 9, then the application starts again (the counter is 0).
    const bool interstitial[] = {false, false, true, false, false, true, false, false, true};
    // The counter starts at 0 and each result adds one. The third asks for the interstitial and
    // brings it back to 0, so screens 3, 6 and 9 ask. The second round stops after two results and
    // expects none.
    for (int round = 0; round < 2; ++round) {
        TorvelAdsManager::num = 0;
        for (int i = 0; i < (round == 0 ? 9 : 2); ++i) {
            SCOPED_TRACE(i + 1);
            // Going through Ready makes the next result a real change of screen. The calls it
            // causes are cleared before the result is opened.
            ui()->SetMenuIndex(Menu::Ready);
            host.clear();
            // Wins and losses alternate to show that both feed the same counter.
            ui()->SetMenuIndex(i % 2 ? Menu::Failed : Menu::Win);
            EXPECT_EQ(Calls("ShowChaPing"), interstitial[i] ? 1 : 0);
            EXPECT_EQ(Calls("VisableBanner"), interstitial[i] ? 3 : 2);
            // An interstitial screen makes 4 calls, one ShowChaPing and three VisableBanner. Any
            // other result makes just two VisableBanner calls.
            EXPECT_EQ(host.calls().size(), interstitial[i] ? 4u : 2u);
        }
    }
}

TEST_F(ScreenSwitchTest, TheCounterSurvivesReloads) {
    LoadScene();
    ui()->SetMenuIndex(Menu::Ready);
    ui()->SetMenuIndex(Menu::Win);
    ui()->SetMenuIndex(Menu::Ready);
    ui()->SetMenuIndex(Menu::Failed);
    // Two results have been counted by now. If the reload lost them, the Win below would be the
    // first and no interstitial would be asked for.
    engine::SceneManager::LoadScene(kGameScene);
    Step(2);
    ASSERT_EQ(ui()->mMenuIndex, Menu::Start);  // a fresh switcher
    host.clear();
    ui()->SetMenuIndex(Menu::Ready);
    ui()->SetMenuIndex(Menu::Win);
    EXPECT_EQ(Calls("ShowChaPing"), 1);
    EXPECT_EQ(TorvelAdsManager::num, 0);
}

TEST_F(ScreenSwitchTest, EscapeDuringAMatchAsksToQuitAndSavesNothing) {
    LoadScene();
    ui()->SetMenuIndex(Menu::Ready);
    gm->isPause = false;
    // A missing save reads as an empty string both here and at the end, so the comparison also
    // holds when nothing was ever stored.
    const std::string stored = store->Get("QuillmarSave").value_or("");
    OnceData::Instance()->_SaveData.mGold += 500;  // unsaved
    host.clear();
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    Step(3);
    // The key goes down for one step and is then released for three more, and the whole press must
    // produce a single call.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].first, "OutGame");
    EXPECT_EQ(host.calls()[0].second, std::vector<int>{1});
    EXPECT_FALSE(gm->isPause);
    EXPECT_EQ(ui()->mMenuIndex, Menu::Ready);
    EXPECT_EQ(store->Get("QuillmarSave").value_or(""), stored);
}

// The wall decides, the switcher shows the result, continue counts the match and
// reloads the scene onto the main menu.
TEST_F(ScreenSwitchTest, TheWallsOutcomeOpensTheResultAndContinueReloads) {
    struct Case {
        float wallZ;
        Menu result;
        const char* title;
    };
    const Case cases[] = {{9.5f, Menu::Win, "win"}, {-9.5f, Menu::Failed, "loss"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LoadScene(3);
        ui()->SetMenuIndex(Menu::Ready);
        // Opening Ready pauses the game, so the pause is lifted to let the match run and the wall
        // be judged.
        gm->isPause = false;
        CenterWall::Instance->transform()->SetPosition(Vector3(0, 0.35f, c.wallZ));
        Step(2);
        EXPECT_TRUE(gm->isPause);
        EXPECT_EQ(ui()->mMenuIndex, Menu::Ready);  // the result waits 2 s
        engine::FrameLoop::RunFor(2.0f);
        ASSERT_EQ(ui()->mMenuIndex, c.result);
        auto* result = ui()->menuResult->GetComponent<UIGameOver>();
        EXPECT_EQ(result->gWin->activeSelf(), c.result == Menu::Win);
        EXPECT_EQ(result->gLose->activeSelf(), c.result == Menu::Failed);
        // The level goes from 3 to 4 after a loss as well as a win, and before continue is
        // pressed.
        EXPECT_EQ(OnceData::Instance()->_SaveData.Level, 4);
        engine::FrameLoop::RunFor(2.0f);  // the trophy count runs and saves
        ASSERT_TRUE(result->countSaved());
        // The Ref turns false once its object is destroyed, which a plain pointer could not show.
        engine::Ref<GameManager> before = gm;
        result->BtnContinue->onClick.Invoke();
        // The button is disabled by its first press, so continue cannot be pressed again while the
        // coins fly.
        EXPECT_FALSE(result->BtnContinue->interactable);
        engine::FrameLoop::RunFor(2.0f);  // the coins fly home
        Step(2);
        EXPECT_FALSE(before);  // the old scene is gone
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_EQ(UIManager::Instance->mMenuIndex, Menu::Start);
        EXPECT_NE(store->Get("QuillmarSave")->find("\"Level\":4"), std::string::npos);
        // Only the scene part is torn down. The fixture's own TearDown would also detach the host,
        // and SetUp does not run again before the second case.
        SceneFixture::TearDown();
    }
}

}  // namespace

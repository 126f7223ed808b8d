// The settings panel and the about panel in the real game scene, headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/headless/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/platform/AudioManager.h"
#include "game/platform/ByteManager.h"
#include "game/platform/JniAndroid.h"
#include "game/scenes/Language.h"
#include "game/ui/AboutCo.h"
#include "game/ui/TouchCo.h"
#include "game/ui/UISetting.h"

namespace game::testing {
namespace {

class SettingTest : public SceneFixture {
protected:
    void SetUp() override { engine::HostActivity::SetCurrent(&host); }
    void TearDown() override {
        engine::HostActivity::SetCurrent(nullptr);
        Language::SetChinese(true);
        SceneFixture::TearDown();
    }
    void Open() {
        LoadScene(3, 0);
        setting = Engine::Get().FindObjectOfType<UISetting>(true);
        ASSERT_NE(setting, nullptr);
        setting->gameObject()->SetActive(true);
        Step();
        taps = Engine::Get().FindObjectOfType<TouchCo>(true);
        ASSERT_NE(taps, nullptr);
    }
    int Clicks() {
        return static_cast<int>(std::count(Played().begin(), Played().end(), "Quillmar/sound/Button"));
    }
    // What a player hears and feels: a sound effect and a die's vibration request.
    bool Heard() {
        platform.nullAudio().clear();
        AudioManager::Instance->PlaySound("DiceEnd");
        return !Played().empty();
    }
    bool Felt() {
        const int before = ByteManager::Instance()->vibrations();
        JniAndroid::Instance->CreateVibrator(20);
        return ByteManager::Instance()->vibrations() > before;
    }
    // Taps the tap area `n` times, `gapSteps` fixed steps apart.
    void Tap(int n, int gapSteps) {
        for (int i = 0; i < n; ++i) {
            Step(gapSteps);
            taps->gameObject()->GetComponent<Button>()->onClick.Invoke();
        }
    }
    int AboutPanels() { return static_cast<int>(Engine::Get().FindObjectsOfType<AboutCo>().size()); }

    engine::HeadlessHost host;
    UISetting* setting = nullptr;
    TouchCo* taps = nullptr;
};

TEST_F(SettingTest, SwitchesChangeWhatIsPlayedAndFeltAndAreBackOnAtTheNextStart) {
    Open();
    EXPECT_TRUE(setting->_soundObj->activeSelf());
    EXPECT_TRUE(setting->_shockObj->activeSelf());
    EXPECT_TRUE(Heard());
    EXPECT_TRUE(Felt());

    platform.nullAudio().clear();
    setting->SoundClick();  // sound was still on: it clicks
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(setting->_soundObj->activeSelf());
    EXPECT_FALSE(Heard());
    setting->ShockClick();  // no click with sound off
    EXPECT_FALSE(setting->_shockObj->activeSelf());
    EXPECT_FALSE(Felt());
    EXPECT_FALSE(Heard());

    // Reopened after a scene reload, the panel shows the switches as they are.
    engine::SceneManager::LoadScene(kGameScene);
    Step(2);
    setting = Engine::Get().FindObjectOfType<UISetting>(true);
    setting->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(setting->_soundObj->activeSelf());
    EXPECT_FALSE(setting->_shockObj->activeSelf());
    platform.nullAudio().clear();
    setting->SoundClick();  // switching sound on plays no click
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(Heard());
    platform.nullAudio().clear();
    setting->ShockClick();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(Felt());
    setting->SoundClick();
    setting->ShockClick();

    // The next start of the game: both on again.
    LoadScene(3, 0);
    EXPECT_TRUE(OnceData::Instance()->bIsSound);
    EXPECT_TRUE(OnceData::Instance()->bIsVibrator);
    EXPECT_TRUE(Heard());
    EXPECT_TRUE(Felt());
}

TEST_F(SettingTest, ButtonsClickOrAskTheHost) {
    Open();
    platform.nullAudio().clear();
    setting->MoreGameClick();
    setting->FeedBackClick();
    EXPECT_EQ(Clicks(), 2);
    host.clear();
    setting->SetYinSi();
    EXPECT_EQ(Clicks(), 2);  // the privacy button makes no sound
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls().back().first, "ShowBanner");
    EXPECT_EQ(host.calls().back().second, std::vector<int>{100});
    setting->CloseClick();
    EXPECT_FALSE(setting->gameObject()->activeSelf());
}

TEST_F(SettingTest, LanguageDecidesTheButtonsAndPictures) {
    for (bool chinese : {true, false}) {
        Language::SetChinese(chinese);
        Open();
        EXPECT_EQ(setting->_MoreGameButton->gameObject()->activeSelf(), !chinese);
        EXPECT_EQ(setting->_AppraiseButton->gameObject()->activeSelf(), !chinese);
        EXPECT_EQ(setting->_SoundButton->gameObject()->GetComponent<Image>()->sprite,
                  chinese ? "Quillmar/Image/34_zh" : "Quillmar/Image/34");
        EXPECT_EQ(setting->_ShockButton->gameObject()->GetComponent<Image>()->sprite,
                  chinese ? "Quillmar/Image/105_zh" : "Quillmar/Image/105");
    }
}

TEST_F(SettingTest, TheAboutPanelOpensOnTheNinthQuickTap) {
    struct Case {
        const char* what;
        int first, gapSteps, more;  // taps, fixed steps (0.02 s) between them, taps after
        int panels;
    } cases[] = {
        {"eight quick taps", 8, 10, 0, 0},
        {"nine quick taps (0.5 s gaps)", 9, 25, 0, 1},
        {"a tenth and eleventh quick tap", 9, 10, 2, 1},
        {"nine taps with one slow gap", 4, 10, 0, 0},
    };
    for (const Case& c : cases) {
        Open();
        Step(30);  // a series starts after a pause
        Tap(c.first, c.gapSteps);
        if (std::string(c.what) == "nine taps with one slow gap") {
            Tap(1, 30);  // 0.6 s: this tap starts a new series
            EXPECT_EQ(taps->mNum, 0);
            Tap(4, 10);
        }
        Tap(c.more, c.gapSteps);
        Step();
        EXPECT_EQ(AboutPanels(), c.panels) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(SettingTest, TheAboutPanelShowsTheBridgeVersionAndClosesOnATapAfterOneSecond) {
    Open();
    Step(30);
    Tap(9, 5);
    Step();
    auto panels = Engine::Get().FindObjectsOfType<AboutCo>();
    ASSERT_EQ(panels.size(), 1u);
    AboutCo* about = panels[0];
    EXPECT_EQ(about->_verText->text, "v1.2.1");
    // It opened on the topmost canvas.
    EXPECT_EQ(about->transform()->parent()->gameObject(), TouchCo::TopCanvas());
    Button* button = about->gameObject()->GetComponent<Button>();
    button->onClick.Invoke();  // during its first second: ignored
    Step();
    EXPECT_EQ(AboutPanels(), 1);
    Step(50);
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(AboutPanels(), 0);
}

}  // namespace
}  // namespace game::testing

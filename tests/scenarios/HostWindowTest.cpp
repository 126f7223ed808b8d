// The desktop host in a real window (Xvfb in CI): the banner strip, the interstitial and
// the rewarded video drawn over the game scene and operated by presses, as a player
// would. Skipped when there is no display. With QUILLMAR_HOST_SHOTS=DIR set it writes
// what it saw as banner.png, interstitial.png and video.png into DIR.
#include <gtest/gtest.h>
#include <stdlib.h>

// GCC 12 warns falsely about std::string assignments inlined here (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "FindByName.h"
#include "TestFolders.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PngFile.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/HostOverlay.h"
#include "engine/platform/Input.h"
#include "TestWindow.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/AdManager.h"
#include "game/platform/ByteManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/TouchCo.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIManager.h"

using namespace engine;
using Menu = game::UIManager::EnumMenu;

namespace {

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        std::string why;
        platform_ = testing_support::OpenTestWindow(&why);
        if (!platform_) GTEST_SKIP() << why;
        SetLogQuiet(true);
        auto store = std::make_shared<KeyValueStore>(dir_.path());
        game::ReqData r;
        r.ArrShopEnemy[0] = 3;
        r.Level = 3;
        store->Set("QuillmarSave", r.ToJson());
        game::OnceData::SetStore(store);
        game::TorvelAdsManager::num = 0;
        game::TorvelAdsManager::VideoCallBack.reset();
        Random::Seed(3);
        FrameLoop::SetPlatform(platform_.get());
        HostActivity::SetCurrent(&host_);
        game::RegisterScenes();
        SceneManager::LoadSceneNow(game::kGameScene);
        Frames(5);
    }
    void TearDown() override {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(nullptr);
        HostActivity::SetCurrent(nullptr);
        game::OnceData::SetStore(nullptr);
        game::TorvelAdsManager::VideoCallBack.reset();
        game::TorvelAdsManager::num = 0;
        SetLogQuiet(false);
        platform_.reset();
    }
    static void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) FrameLoop::Frame(dt);
    }
    // A click on the middle of an overlay's object, found by name under `parent`.
    void Click(const char* path) {
        GameObject* g = Find(overlay()->gameObject(), path);
        ASSERT_NE(g, nullptr) << path;
        const Vector2 at = RectTransform::Of(g)->ScreenRect().center();
        PointerEvent e;
        e.position = at;
        e.type = PointerEvent::Type::Down;
        Input::QueuePointer(e);
        Frames(1);
        e.type = PointerEvent::Type::Up;
        Input::QueuePointer(e);
        Frames(1);
    }
    static GameObject* Find(GameObject* g, const std::string& name) { return testing_support::FindByName(g, name); }
    HostOverlay* overlay() { return host_.overlay(); }
    // The picture's average brightness over a band of the reference screen.
    float Brightness(float yFrom, float yTo) {
        Image8 img;
        EXPECT_TRUE(platform_->ReadPixels(&img));
        long long sum = 0, n = 0;
        const int y0 = static_cast<int>((1 - yTo / Input::kReferenceHeight) * img.height);
        const int y1 = static_cast<int>((1 - yFrom / Input::kReferenceHeight) * img.height);
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
            for (int x = 0; x < img.width; ++x, ++n) {
                const unsigned char* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
                sum += (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            }
        return n ? static_cast<float>(sum) / static_cast<float>(n) : 0;
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("QUILLMAR_HOST_SHOTS");
        if (dir) platform_->SaveScreenshot((std::filesystem::path(dir) / name).string());
    }
    void AskForVideo() {
        game::TorvelAdsManager::ShowVideo(game::UIManager::Instance, [this] { ++rewards_; });
    }

    std::unique_ptr<SdlPlatform> platform_;
    DesktopHost host_;
    testing_support::TempFolder dir_{"quillmar-host"};
    int rewards_ = 0;
};

TEST_F(HostWindowTest, TheMenuShowsABannerStripThatTheResultClears) {
    // The main menu asked for its banner: a dark strip along the bottom.
    ASSERT_TRUE(overlay()->bannerShown());
    Shot("banner.png");
    const float strip = Brightness(0, 140);
    EXPECT_LT(strip, 80);
    game::UIManager::Instance->SetMenuIndex(Menu::Ready);
    game::UIManager::Instance->SetMenuIndex(Menu::Win);
    Frames(2);
    EXPECT_FALSE(overlay()->bannerShown());
    // The result screen dims the field, but far less than the strip darkened it.
    EXPECT_GT(Brightness(0, 140), strip + 15);
}

TEST_F(HostWindowTest, TheInterstitialCoversTheWindowAndClosesAfterTwoSeconds) {
    game::TorvelAdsManager::ShowChaPing();
    Frames(2);
    ASSERT_TRUE(overlay()->interstitialShown());
    Shot("interstitial.png");
    Click("Close");  // too early: it stays
    EXPECT_TRUE(overlay()->interstitialShown());
    Frames(60);
    Click("Close");
    EXPECT_FALSE(overlay()->interstitialShown());
}

TEST_F(HostWindowTest, TheVideoPaysOnlyOnceClosedAfterItsCountdownRanOut) {
    struct Case {
        const char* name;
        float watchFor;  // seconds before the player presses the button
        bool closes;     // a tap in the first half second is the double tap that opened it
        int rewards;
    };
    const Case cases[] = {{"tapped at once", 0.2f, false, 0},
                          {"skipped at 4 s", 4.0f, true, 0},
                          {"watched to the end", 5.3f, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewards_ = 0;
        AskForVideo();
        Frames(2);
        ASSERT_TRUE(overlay()->videoShown());
        const int frames = static_cast<int>(c.watchFor * 30);
        Frames(frames / 2);
        if (c.rewards == 0 && c.watchFor > 1) Shot("video.png");  // mid-countdown
        Frames(frames - frames / 2);
        // A finished video pays nothing while it is still up: the reward waits for the
        // player to see the game again.
        if (c.rewards) Shot("video-done.png");
        EXPECT_EQ(rewards_, 0);
        Click("Skip");  // "Skip (no reward)" while counting, "Close" after the end
        Frames(3);      // an answer would arrive by now
        EXPECT_EQ(overlay()->videoShown(), !c.closes);
        EXPECT_EQ(rewards_, c.rewards);
        if (!c.closes) overlay()->Back();
    }
}

TEST_F(HostWindowTest, TheRewardArrivesWithTheVideoGone) {
    bool shownAtReward = true;
    game::TorvelAdsManager::ShowVideo(game::UIManager::Instance, [&] {
        ++rewards_;
        shownAtReward = overlay()->videoShown();
    });
    Frames(170);  // 5.6 s
    Click("Skip");
    Frames(2);
    EXPECT_EQ(rewards_, 1);
    EXPECT_FALSE(shownAtReward);
}

TEST_F(HostWindowTest, WithNobodyAtTheWindowTheFinishedVideoClosesItselfAndPays) {
    host_.autoClose = true;
    AskForVideo();
    Frames(140);
    EXPECT_EQ(rewards_, 0);
    Frames(20);  // past 5 s
    EXPECT_FALSE(overlay()->videoShown());
    EXPECT_EQ(rewards_, 1);
}

TEST_F(HostWindowTest, TheSkipButtonLiesOverNoButtonThatOpensAVideo) {
    AskForVideo();
    Frames(2);
    const Rect skip = RectTransform::Of(Find(overlay()->gameObject(), "Skip"))->ScreenRect();
    overlay()->Back();
    auto* ui = game::UIManager::Instance;
    std::vector<std::pair<GameObject*, const char*>> openers = {
        {ui->menuStar, "EnemyNum"}, {ui->menuStar, "EnemyPower"}, {ui->menuStar, "BigEnemy"},
        {ui->menuResult, "ContinueX3"}, {ui->menuShop, "SetAds"}};
    for (auto [panel, name] : openers) {
        SCOPED_TRACE(name);
        GameObject* g = Find(panel, name);
        ASSERT_NE(g, nullptr);
        const Rect r = RectTransform::Of(g)->ScreenRect();
        const bool overlaps = r.xMin() < skip.xMax() && skip.xMin() < r.xMax() && r.yMin() < skip.yMax() &&
                              skip.yMin() < r.yMax();
        EXPECT_FALSE(overlaps);
    }
}

TEST_F(HostWindowTest, BackClosesTheAdvertisementThatIsUpElseAsksBeforeQuitting) {
    // A video closed early by Back pays nothing; a finished one pays as its button does.
    for (const float watch : {2.0f, 5.5f}) {
        rewards_ = 0;
        AskForVideo();
        Frames(static_cast<int>(watch * 30));
        game::UIManager::Instance->SetTuichu();
        Frames(2);
        EXPECT_FALSE(overlay()->videoShown());
        EXPECT_EQ(rewards_, watch > 5 ? 1 : 0);
        EXPECT_FALSE(host_.quitRequested());
    }
    game::TorvelAdsManager::ShowChaPing();
    Frames(2);
    game::UIManager::Instance->SetTuichu();
    EXPECT_FALSE(overlay()->interstitialShown());
    EXPECT_FALSE(overlay()->quitPromptShown());

    // With nothing up, the prompt; Cancel and a second Back both keep the game.
    game::UIManager::Instance->SetTuichu();
    Frames(1);
    ASSERT_TRUE(overlay()->quitPromptShown());
    Shot("quit.png");
    Click("Cancel");
    EXPECT_FALSE(overlay()->quitPromptShown());
    game::UIManager::Instance->SetTuichu();
    game::UIManager::Instance->SetTuichu();
    EXPECT_FALSE(overlay()->quitPromptShown());
    EXPECT_FALSE(host_.quitRequested());
    game::UIManager::Instance->SetTuichu();
    Frames(1);
    Click("Quit");
    EXPECT_TRUE(host_.quitRequested());
}

TEST_F(HostWindowTest, TheAboutPanelOpensOnTheGamesCanvasUnderTheHostsPrompt) {
    ASSERT_TRUE(overlay()->bannerShown());  // the host's overlay is up, above every canvas
    GameObject* top = game::TouchCo::TopCanvas();
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top, overlay()->gameObject());
    EXPECT_FALSE(top->dontDestroyOnLoad());
}

TEST_F(HostWindowTest, WithNobodyAtTheWindowBackQuitsAtOnce) {
    host_.autoClose = true;
    overlay();
    game::UIManager::Instance->SetTuichu();
    EXPECT_TRUE(host_.quitRequested());
    EXPECT_FALSE(overlay()->quitPromptShown());
}

TEST_F(HostWindowTest, TheToastsBoxFitsItsTextInTheSameFrame) {
    auto* toast = Engine::Get().FindObjectOfType<game::TooltipUI>();
    ASSERT_NE(toast, nullptr);
    const float y = RectTransform::Of(toast->gameObject())->ScreenRect().center().y;
    const float sky = Brightness(y - 20, y + 20);
    game::ByteManager::Instance()->ShowTip("录屏失败：录制时间低于3秒");
    const Rect text = RectTransform::Of(toast->gameObject())->ScreenRect();
    const Rect box = toast->bgRect->ScreenRect();
    EXPECT_GT(text.width, 400);
    EXPECT_GT(box.width, text.width);
    EXPECT_GT(box.height, text.height);
    Frames(1);
    Shot("toast.png");
    // A dark box across the light sky where it stands.
    EXPECT_LT(Brightness(y - 20, y + 20), sky - 30);
}

TEST_F(HostWindowTest, TheStandInsAnswerInTheChosenLanguageForAMoment) {
    using S = HostActivity::StandIn;
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"more games", [] { game::TorvelAdsManager::OppoMoreGame(); }},
        {"privacy", [] { game::TorvelAdsManager::ShowBanner(100); }},
        {"feedback", [this] { host_.ShowStandIn(S::Feedback); }},
        {"share", [] { game::AdManager::Instance()->ShowLuFengxiang(nullptr); }},
        {"shop video gold", [] { game::AdManager::Instance()->showVideo(nullptr); }},
    };
    for (const bool chinese : {false, true}) {
        host_.chinese = chinese;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chinese ? " zh" : " en"));
            c.press();
            Frames(1);
            ASSERT_TRUE(overlay()->noteShown());
            const std::string note = overlay()->noteText();
            const bool hasCjk = std::any_of(note.begin(), note.end(), [](char ch) { return (ch & 0x80) != 0; });
            EXPECT_EQ(hasCjk, chinese) << note;
            Frames(60);  // 2 s
            EXPECT_FALSE(overlay()->noteShown());
        }
    }
    // The privacy page changed nothing of the banner's.
    host_.chinese = false;
    overlay();
    EXPECT_EQ(overlay()->noteText(), "");
}

TEST_F(HostWindowTest, ANoteGoesWithTheScreenThatAskedForIt) {
    auto* ui = game::UIManager::Instance;
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the settings panel closes", [&] { ui->menuSetting->SetActive(false); }},
        {"the screen switches", [&] { ui->SetMenuIndex(Menu::Ready); }},
        {"the scene reloads", [] { SceneManager::LoadScene(game::kGameScene); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = game::UIManager::Instance;
        ui->SetMenuIndex(Menu::Start);
        ui->menuSetting->SetActive(true);  // as the menu's settings button opens it
        Frames(1);
        game::TorvelAdsManager::OppoMoreGame();
        Frames(1);
        ASSERT_TRUE(overlay()->noteShown());
        c.leave();
        Frames(2);  // a reload takes effect at the end of a frame
        EXPECT_FALSE(overlay()->noteShown());
        ui = game::UIManager::Instance;
        ASSERT_NE(ui, nullptr);
    }
}

TEST_F(HostWindowTest, VibrationIsFeltWhereItCanBeAndNeverShown) {
    for (const bool device : {true, false}) {
        int rumbles = 0;
        host_.rumble = [&](int ms) {
            rumbles += ms;
            return device;
        };
        game::TorvelAdsManager::Instance()->CreateVibrator(20);
        Frames(1);
        EXPECT_FALSE(overlay()->noteShown());
        EXPECT_EQ(rumbles, 20);
    }
}

TEST_F(HostWindowTest, WithNoAnswerNoVideoIsShownAndNothingIsPaid) {
    host_.SetVideoAnswer(HostActivity::VideoAnswer::None);
    AskForVideo();
    Frames(200);
    EXPECT_FALSE(overlay()->videoShown());
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(host_.callCounts().at("ShowVideo"), 1);
}

}  // namespace

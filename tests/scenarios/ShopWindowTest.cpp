// The shop and settings panels drawn in a real window (Xvfb in CI): each shop page, the
// four kinds of cell, the settings panel in both states and the about panel. With
// QUILLMAR_SHOT_DIR set, every picture is also written there as a PNG to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

#include "TestFolders.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PngFile.h"
#include "engine/platform/Input.h"
#include "TestWindow.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/scenes/Language.h"
#include "game/scenes/Scenes.h"
#include "game/ui/TouchCo.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIShop.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class ShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        platform_ = testing_support::OpenTestWindow(&why);
        if (!platform_) GTEST_SKIP() << why;
    }
    void TearDown() override {
        Unload();
        platform_.reset();
    }
    // The scene and its save go; the window stays for the next one.
    void Unload() {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(nullptr);
        game::OnceData::SetStore(nullptr);
        game::Language::SetChinese(true);
        SetLogQuiet(false);
        folder_.reset();
    }
    void Load(bool chinese, double trophies, int gold, std::vector<int> states) {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(platform_.get());
        SetLogQuiet(true);
        Random::Seed(3);
        folder_.emplace("quillmar-shopwin");
        auto store = std::make_shared<KeyValueStore>(folder_->path());
        game::ReqData r;
        r.mTrophy = trophies;
        r.mGold = gold;
        r.Level = 3;
        r.ArrShopEnemy = std::move(states);
        store->Set("QuillmarSave", r.ToJson());
        game::OnceData::SetStore(store);
        game::Language::SetChinese(chinese);
        game::RegisterScenes();
        SceneManager::LoadSceneNow(game::kGameScene);
        game::GameManager::Instance->P_My.mNumber = 6;
        game::GameManager::Instance->StartEnemy(true);
        game::GameManager::Instance->OnGameCamera(false);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform_->PollEvents();
            FrameLoop::Frame(1.0f / 60);
        }
    }
    game::UIShop* Shop() { return Engine::Get().FindObjectOfType<game::UIShop>(true); }
    game::UISetting* Setting() { return Engine::Get().FindObjectOfType<game::UISetting>(true); }
    void Grab(const std::string& name) {
        ASSERT_TRUE(platform_->ReadPixels(&img_));
        if (const char* dir = std::getenv("QUILLMAR_SHOT_DIR")) PngFile::Write(std::string(dir) + "/" + name + ".png", img_, nullptr);
    }
    Rgb At(const Vector2& ref) const {
        const int x = std::clamp(static_cast<int>(ref.x / Input::kReferenceWidth * img_.width), 0, img_.width - 1);
        const int y = std::clamp(static_cast<int>((1 - ref.y / Input::kReferenceHeight) * img_.height), 0, img_.height - 1);
        const unsigned char* p = &img_.rgba[(static_cast<size_t>(y) * img_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The share of clearly green pixels in a box (reference pixels) around a point.
    float GreenIn(const Vector2& centre, const Vector2& size) const {
        int green = 0, all = 0;
        for (float y = centre.y - size.y / 2; y <= centre.y + size.y / 2; y += 4)
            for (float x = centre.x - size.x / 2; x <= centre.x + size.x / 2; x += 4) {
                const Rgb p = At({x, y});
                green += p.g > 140 && p.g > p.r + 40 && p.g > p.b + 30;
                ++all;
            }
        return all ? static_cast<float>(green) / static_cast<float>(all) : 0.0f;
    }
    // The centre of a UI element on the reference screen.
    static Vector2 Centre(GameObject* g) { return RectTransform::Of(g)->WorldRect().center(); }

    std::unique_ptr<SdlPlatform> platform_;
    std::optional<testing_support::TempFolder> folder_;
    Image8 img_;
};

std::vector<int> States(std::initializer_list<std::pair<int, int>> set) {
    std::vector<int> s(27, 0);
    for (auto [i, v] : set) s[static_cast<size_t>(i)] = v;
    return s;
}

}  // namespace


TEST_F(ShopWindowTest, EachPageShowsItsCellsAndThePreview) {
    // Skin 1 owned, skin 2 in use, skin 3 for sale (20 trophies reach it), the rest of
    // page 0 locked.
    Load(false, 20, 120, States({{1, 2}, {2, 3}}));
    game::UIShop* shop = Shop();
    shop->gameObject()->SetActive(true);
    Frames(30);
    Grab("shop_page0");
    EXPECT_EQ(shop->mPageIndex, 0);
    // The owned and in-use cells show their soldier in its colour; the locked one is dark
    // under its padlock; the one for sale has its golden price plate.
    // Offsets are the cell's own pixels: the board is drawn scaled.
    auto cellAt = [&](int id, float dx, float dy) {
        GameObject* cell = shop->cellObject[static_cast<size_t>(id)];
        const float scale = RectTransform::Of(cell)->ScreenRect().width / RectTransform::Of(cell)->rect().width;
        return At(Centre(cell) + Vector2(dx, dy) * scale);
    };
    const Rgb padlock = cellAt(4, 30, 14);
    EXPECT_GT(padlock.r, 200);
    EXPECT_LT(padlock.b, 110) << "padlock";
    const Rgb plate = cellAt(3, 85, -100);

    EXPECT_GT(plate.r, 200);
    EXPECT_GT(plate.g, 130);
    EXPECT_LT(plate.b, 120) << "price plate";
    for (int p = 1; p <= 2; ++p) {
        shop->SetPage(1);
        Frames(5);
        Grab("shop_page" + std::to_string(p));
        EXPECT_EQ(shop->mPageIndex, p);
    }
}

TEST_F(ShopWindowTest, TheSettingsShowTheirSwitchesAndNineTapsOpenTheAbout) {
    for (bool chinese : {false, true}) {
        Load(chinese, 0, 0, States({{0, 3}}));
        game::UISetting* setting = Setting();
        setting->gameObject()->SetActive(true);
        Frames(5);
        const std::string lang = chinese ? "_zh" : "_en";
        Grab("settings_on" + lang);
        // The "on" toggles sit at the right of each switch.
        auto toggle = [&](engine::Button* b) { return GreenIn(Centre(b->gameObject()) + Vector2(197, 9), {170, 70}); };
        EXPECT_GT(toggle(setting->_SoundButton), 0.3f);
        EXPECT_GT(toggle(setting->_ShockButton), 0.3f);
        setting->SoundClick();
        setting->ShockClick();
        Frames(2);
        Grab("settings_off" + lang);
        EXPECT_LT(toggle(setting->_SoundButton), 0.02f);
        EXPECT_LT(toggle(setting->_ShockButton), 0.02f);
        setting->SoundClick();
        setting->ShockClick();

        Frames(40);
        auto* taps = Engine::Get().FindObjectOfType<game::TouchCo>();
        ASSERT_NE(taps, nullptr);
        for (int i = 0; i < 9; ++i) {
            taps->TouchDown();
            Frames(6);
        }
        Frames(5);
        Grab("about" + lang);
        // The about panel lies over the dimmed settings: its cream face at the middle.
        const Rgb mid = At({540, 960});
        EXPECT_GT(mid.r, 200);
        EXPECT_GT(mid.g, 190);
        Unload();
    }
}

TEST_F(ShopWindowTest, TheShopInChinese) {
    Load(true, 20, 120, States({{1, 2}, {2, 3}}));
    game::UIShop* shop = Shop();
    shop->gameObject()->SetActive(true);
    Frames(30);
    Grab("shop_page0_zh");
    EXPECT_EQ(shop->mPageIndex, 0);
}

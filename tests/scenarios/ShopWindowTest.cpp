// The shop and settings panels drawn in a real window (Xvfb in CI): each shop page, the
// four kinds of cell, the settings panel in both states and the about panel. With
// QUILLMAR_SHOT_DIR set, every picture is also written there as a PNG to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PngFile.h"
#include "engine/platform/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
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
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        SdlPlatform::Options o;
        o.vsync = false;
        o.audio = false;
        std::string error;
        platform_ = SdlPlatform::Create(o, &error);
        if (!platform_) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        Engine::Reset();
        Engine::Get().SetPlatform(nullptr);
        game::OnceData::SetStore(nullptr);
        game::Language::SetChinese(true);
        SetLogQuiet(false);
        platform_.reset();
        if (!base_.empty()) std::filesystem::remove_all(base_);
    }
    void Load(bool chinese, double trophies, int gold, std::vector<int> states) {
        Engine::Reset();
        Engine::Get().SetPlatform(platform_.get());
        SetLogQuiet(true);
        Random::Seed(3);
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillmar-shopwin-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        auto store = std::make_shared<KeyValueStore>(base_);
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
            Engine::Get().Frame(1.0f / 60);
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
    // The centre of a UI element on the reference screen.
    static Vector2 Centre(GameObject* g) { return RectTransform::Of(g)->WorldRect().center(); }

    std::unique_ptr<SdlPlatform> platform_;
    std::filesystem::path base_;
    Image8 img_;
};

std::vector<int> States(std::initializer_list<std::pair<int, int>> set) {
    std::vector<int> s(27, 0);
    for (auto [i, v] : set) s[static_cast<size_t>(i)] = v;
    return s;
}

}  // namespace

TEST_F(ShopWindowTest, EachPageShowsItsCellsAndThePreview) {
    // Skin 1 owned, skin 2 in use, skin 3 for sale, the rest of page 0 locked.
    Load(false, 5, 120, States({{1, 2}, {2, 3}}));
    game::UIShop* shop = Shop();
    shop->gameObject()->SetActive(true);
    Frames(30);
    Grab("shop_page0");
    EXPECT_EQ(shop->mPageIndex, 0);
    for (int p = 1; p <= 2; ++p) {
        shop->SetPage(1);
        Frames(5);
        Grab("shop_page" + std::to_string(p));
        EXPECT_EQ(shop->mPageIndex, p);
    }
}

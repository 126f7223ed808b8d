// Every screen laid out in a real window (the real font measures the texts), in both
// languages, with the longest names a player may type and the longest strings of the
// tables: no text may be drawn outside its box, nor its box outside the plate or button
// it sits on, nor outside the screen. Skipped when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "TestWindow.h"
#include "engine/core/Engine.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Utf8.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/scenes/Language.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReady.h"

using namespace engine;
using Menu = game::UIManager::EnumMenu;

namespace {

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        std::string why;
        platform_ = testing_support::OpenTestWindow(&why);
        if (!platform_) GTEST_SKIP() << why;
        SetLogQuiet(true);
    }
    void TearDown() override {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(nullptr);
        game::OnceData::SetStore(nullptr);
        game::Language::SetChinese(true);
        SetLogQuiet(false);
        platform_.reset();
    }
    void Load(bool chinese, const std::string& name, int level) {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(platform_.get());
        game::Language::SetChinese(chinese);
        Random::Seed(5);
        folder_ = std::make_unique<testing_support::TempFolder>("quillmar-fit");
        auto store = std::make_shared<KeyValueStore>(folder_->path());
        game::ReqData r;
        r.ArrShopEnemy[0] = 3;
        r.myPlayerName = name;
        r.Level = level;
        store->Set("QuillmarSave", r.ToJson());
        game::OnceData::SetStore(store);
        game::RegisterScenes();
        SceneManager::LoadSceneNow(game::kGameScene);
        Frames(3);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::Frame(1.0f / 30);
    }
    static void Each(GameObject* g, const std::function<void(GameObject*)>& f) {
        f(g);
        for (int i = 0; i < g->transform()->childCount(); ++i) Each(g->transform()->GetChild(i)->gameObject(), f);
    }
    // Table strings shown on the screens give way to the longest of their kind.
    void Lengthen(GameObject* root, bool chinese) {
        const game::OnceData* data = game::OnceData::Instance();
        std::vector<std::string> ranks, names;
        for (const auto& s : data->_StageDates) ranks.push_back(s.name);
        for (const auto& n : data->_NameInfo) names.push_back(chinese ? n.chinese : n.english);
        auto longest = [](const std::vector<std::string>& v) {
            std::string best;
            for (const auto& s : v)
                if (Utf8Decode(s).size() > Utf8Decode(best).size()) best = s;
            return best;
        };
        const std::string rank = longest(ranks), opponent = longest(names);
        Each(root, [&](GameObject* g) {
            auto* t = g->GetComponent<Text>();
            if (!t) return;
            if (std::find(ranks.begin(), ranks.end(), t->text) != ranks.end()) t->text = rank;
            if (std::find(names.begin(), names.end(), t->text) != names.end()) t->text = opponent;
        });
    }
    // Every text in view under `root`: drawn inside its box, its box inside the plate or
    // button it sits on and inside the screen.
    void CheckTexts(GameObject* root, const std::string& where) {
        int seen = 0;
        Each(root, [&](GameObject* g) {
            auto* t = g->GetComponent<Text>();
            if (!t || !g->activeInHierarchy() || t->text.empty() || !t->enabled) return;
            ++seen;
            const Rect box = RectTransform::Of(g)->ScreenRect();
            const Text::Fit& fit = t->Fitted(box.size());
            Text probe;
            probe.text = fit.text;
            probe.fontSize = fit.fontSize;
            probe.bold = t->bold;
            probe.outlineWidth = t->outlineWidth;
            probe.lineSpacing = t->lineSpacing;
            const Vector2 need = probe.PreferredSize();
            const std::string what = where + ": \"" + fit.text + "\" (" + g->name() + ")";
            EXPECT_LE(need.x, box.width + 1) << what;
            EXPECT_LE(need.y, box.height + 1) << what;
            // Where it is drawn: placed in its box by its alignment.
            const int align = static_cast<int>(t->alignment);
            const float w = std::min(need.x, box.width), h = std::min(need.y, box.height);
            const int col = align % 3, row = align / 3;
            const float x0 = col == 0 ? box.xMin() : col == 1 ? box.center().x - w / 2 : box.xMax() - w;
            const float y0 = row == 0 ? box.yMax() - h : row == 1 ? box.center().y - h / 2 : box.yMin();
            const Rect drawn(x0, y0, w, h);
            EXPECT_GE(drawn.xMin(), -1) << what;
            EXPECT_LE(drawn.xMax(), Input::kReferenceWidth + 1) << what;
            EXPECT_GE(drawn.yMin(), -1) << what;
            EXPECT_LE(drawn.yMax(), Input::kReferenceHeight + 1) << what;
            // A text whose box lies on a plate or a button stays on it (captions under a
            // button, badges on a portrait's edge and titles on a ribbon stand beside
            // theirs on purpose).
            Transform* parent = g->transform()->parent();
            auto* plateImage = parent ? parent->gameObject()->GetComponent<Image>() : nullptr;
            if (plateImage && !plateImage->sprite.empty()) {
                const Rect plate = RectTransform::Of(parent->gameObject())->ScreenRect();
                if (plate.Contains(box.min()) && plate.Contains(box.max())) {
                    EXPECT_GE(drawn.xMin(), plate.xMin() - 1) << what;
                    EXPECT_LE(drawn.xMax(), plate.xMax() + 1) << what;
                    EXPECT_GE(drawn.yMin(), plate.yMin() - 1) << what;
                    EXPECT_LE(drawn.yMax(), plate.yMax() + 1) << what;
                }
            }
        });
        EXPECT_GT(seen, 0) << where;
    }

    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<testing_support::TempFolder> folder_;
};

TEST_F(TextFitTest, EveryScreenKeepsItsTextsInTheirBoxes) {
    struct Lang {
        bool chinese;
        const char* longName;
    };
    // Twelve characters, the most the name field takes, of the widest kinds.
    const Lang langs[] = {{false, "WWWWWWWWWWWW"}, {true, "鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫"}, {false, "鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫"},
                          {true, "WWWWWWWWWWWW"}};
    for (const Lang& lang : langs) {
        const std::string tag = std::string(lang.chinese ? "zh" : "en") + " / " + lang.longName;
        SCOPED_TRACE(tag);
        Load(lang.chinese, lang.longName, 3);
        auto* ui = game::UIManager::Instance;
        ASSERT_NE(ui, nullptr);
        Lengthen(ui->menuStar, lang.chinese);
        CheckTexts(ui->menuStar, "menu");
        for (GameObject* overMenu : {ui->menuShop, ui->menuSetting}) {
            overMenu->SetActive(true);
            Frames(2);
            CheckTexts(overMenu, overMenu->name());
            overMenu->SetActive(false);
        }
        ui->SetMenuIndex(Menu::Ready);
        Frames(10);
        Lengthen(ui->menuReady, lang.chinese);
        CheckTexts(ui->menuReady, "pairing");
        Frames(120);  // into the match display
        Lengthen(ui->menuReady, lang.chinese);
        CheckTexts(ui->menuReady, "match display");
        for (Menu result : {Menu::Win, Menu::Failed}) {
            ui->SetMenuIndex(result);
            Frames(40);
            Lengthen(ui->menuResult, lang.chinese);
            CheckTexts(ui->menuResult, result == Menu::Win ? "win" : "loss");
        }
    }
}

TEST_F(TextFitTest, TheTutorialLessonsKeepTheirTextsInTheirBoxes) {
    for (const bool chinese : {false, true}) {
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(std::string(chinese ? "zh" : "en") + " lesson " + std::to_string(level + 1));
            Load(chinese, "Player", level);
            auto* ui = game::UIManager::Instance;
            ui->SetMenuIndex(Menu::Ready);
            Frames(150);  // the pairing, then the lesson's hint
            CheckTexts(ui->menuReady, "lesson");
        }
    }
}

TEST(TextFit, ALongTextShrinksThenEndsInAnEllipsis) {
    Text t;
    t.fontSize = 40;
    t.minFontSize = 20;
    t.text = "WWWW";
    // Fits as it is: nothing changes.
    EXPECT_EQ(t.Fitted({400, 60}).fontSize, 40);
    EXPECT_EQ(t.Fitted({400, 60}).text, "WWWW");
    // Too wide at 40, fits at a smaller size.
    const Text::Fit& shrunk = t.Fitted({70, 60});
    EXPECT_LT(shrunk.fontSize, 40);
    EXPECT_GE(shrunk.fontSize, 20);
    EXPECT_EQ(shrunk.text, "WWWW");
    // Too wide even at 20: cut, and marked as cut.
    t.text = "WWWWWWWWWWWWWWWWWWWW";
    const Text::Fit& cut = t.Fitted({120, 60});
    EXPECT_EQ(cut.fontSize, 20);
    const std::vector<char32_t> cps = Utf8Decode(cut.text);
    ASSERT_FALSE(cps.empty());
    EXPECT_EQ(cps.back(), U'\u2026');
    EXPECT_LT(cps.size(), 21u);
    Text probe;
    probe.text = cut.text;
    probe.fontSize = cut.fontSize;
    EXPECT_LE(probe.PreferredSize().x, 120.5f);
    // Without best fit the text stays as it is.
    t.minFontSize = 0;
    EXPECT_EQ(t.Fitted({120, 60}).text, t.text);
}

}  // namespace

// A phone's notch and gesture bar: with a safe-area inset the main menu, the match
// display, the result screen and the shop keep every control out of the inset bands and above
// the banner strip, and no two controls run into each other that stood apart without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FindByName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/SceneFixture.h"
#include "game/scenes/UiValues.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;

// The inset `--safe-area 90,60` gives in the default 540 x 960 window, in layout pixels.
constexpr float kTop = 180, kBottom = 120;

struct Control {
    GameObject* object;
    std::string path;
};

std::string PathOf(GameObject* g) {
    std::string p = g->name();
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

// What a player sees and presses: every shown picture and text that has a place of its
// own (stretched fills and bars follow their element), except the sun rays behind the
// win banner, the flying coins and the shop's drifting label, which are light and
// motion rather than controls.
void Collect(GameObject* g, std::vector<Control>& out) {
    if (!g->activeSelf()) return;
    if (g->name() == "Rays" || g->name() == "EffectGold" || g->name() == "Effect") return;
    auto* graphic = g->GetComponent<engine::Graphic>();
    auto* r = g->GetComponent<RectTransform>();
    if (graphic && graphic->enabled && r && r->anchorMin() == r->anchorMax()) out.push_back({g, PathOf(g)});
    for (int i = 0; i < g->transform()->childCount(); ++i) Collect(g->transform()->GetChild(i)->gameObject(), out);
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;  // edges that touch do not overlap
    return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack && a.yMin() < b.yMax() - kSlack &&
           b.yMin() < a.yMax() - kSlack;
}

class SafeAreaScreensTest : public SceneFixture {
protected:
    void TearDown() override {
        Canvas::SetSafeArea(0, 0);
        SceneFixture::TearDown();
    }

    // Lays the shown screen out without and then with the inset and compares.
    void CheckScreen(GameObject* screen) {
        std::vector<Control> controls;
        Collect(screen, controls);
        if (GameObject* record = GameObject::Find("VideoRecordBtn")) Collect(record, controls);
        ASSERT_GT(controls.size(), 10u);
        std::vector<Rect> before;
        for (const Control& c : controls) before.push_back(RectTransform::Of(c.object)->ScreenRect());

        Canvas::SetSafeArea(kTop, kBottom);
        Step();
        std::vector<Rect> after;
        for (const Control& c : controls) after.push_back(RectTransform::Of(c.object)->ScreenRect());

        const float screenTop = Canvas::ReferenceSize().y;
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_LE(after[i].yMax(), screenTop - kTop + 0.5f) << controls[i].path << " is under the notch";
            EXPECT_GE(after[i].yMin(), kBottom - 0.5f) << controls[i].path << " is over the gesture bar";
            for (size_t j = i + 1; j < controls.size(); ++j) {
                if (!Overlap(before[i], before[j])) {
                    EXPECT_FALSE(Overlap(after[i], after[j])) << controls[i].path << " runs into " << controls[j].path;
                }
            }
        }
        // Back without the inset, every control is where it was.
        Canvas::SetSafeArea(0, 0);
        Step();
        for (size_t i = 0; i < controls.size(); ++i) {
            const Rect r = RectTransform::Of(controls[i].object)->ScreenRect();
            EXPECT_NEAR(r.yMin(), before[i].yMin(), 0.01f) << controls[i].path;
            EXPECT_NEAR(r.xMin(), before[i].xMin(), 0.01f) << controls[i].path;
        }
    }
};

TEST_F(SafeAreaScreensTest, TheMainMenuKeepsClearOfTheInsetAndTheBanner) {
    LoadScene();
    Step(30);
    GameObject* menu = UIManager::Instance->menuStar;
    ASSERT_TRUE(menu->activeInHierarchy());
    CheckScreen(menu);
    // The banner strip rises with the bottom inset; START stays above it.
    Canvas::SetSafeArea(kTop, kBottom);
    Step();
    const Rect start = RectTransform::Of(testing_support::FindByName(menu, "Start"))->ScreenRect();
    EXPECT_GE(start.yMin(), kBottom + scene::kBannerHeight);
}

TEST_F(SafeAreaScreensTest, TheMatchDisplayKeepsClearOfTheInset) {
    LoadScene();
    UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
    Step(250);  // past the search: the plates have slid up beside the bar
    CheckScreen(UIManager::Instance->menuReady);
}

TEST_F(SafeAreaScreensTest, TheResultScreenKeepsClearOfTheInset) {
    LoadScene();
    UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
    Step(250);
    UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Win);
    Step(400);  // the coins have landed and the counts have run
    CheckScreen(UIManager::Instance->menuResult);
}

TEST_F(SafeAreaScreensTest, TheShopKeepsClearOfTheInsetAndTheBanner) {
    LoadScene();
    GameObject* shop = UIManager::Instance->menuShop;
    shop->SetActive(true);
    Step();
    CheckScreen(shop);
    Canvas::SetSafeArea(kTop, kBottom);
    Step();
    const Rect board = RectTransform::Of(testing_support::FindByName(shop, "Board"))->ScreenRect();
    EXPECT_GE(board.yMin(), kBottom + scene::kBannerHeight);
}

}  // namespace
}  // namespace game::testing

// Places where one screen's parts used to run into another's: the shop's board under the
// banner strip, the about title on the cream panel, the field's pads between the
// result's panels.
#include <gtest/gtest.h>

#include "FindByName.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/SceneFixture.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/scenes/ShopPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"

namespace game::testing {
namespace {

using engine::RectTransform;

class ScreenLayoutSlipsTest : public SceneFixture {
protected:
    static GameObject* Find(GameObject* g, const std::string& name) { return testing_support::FindByName(g, name); }
};

// Heights grow upwards from the bottom of the screen. The board must therefore start at or above
// the strip's 150 and end no more than one pixel past the lower edge of the preview.
TEST_F(ScreenLayoutSlipsTest, TheShopBoardStandsClearOfTheBannerAndThePreview) {
    LoadScene();
    GameObject* shop = UIManager::Instance->menuShop;
    shop->SetActive(true);
    Step();
    const engine::Rect board = RectTransform::Of(Find(shop, "Board"))->ScreenRect();
    const engine::Rect top = RectTransform::Of(Find(shop, "Top"))->ScreenRect();
    EXPECT_GE(board.yMin(), 150);  // the banner strip's height
    EXPECT_LE(board.yMax(), top.yMin() + 1);
    // The layout is 1080 wide, so both arrows must lie wholly between 0 and 1080.
    for (const char* arrow : {"PageLeft", "PageRight"}) {
        const engine::Rect r = RectTransform::Of(Find(shop, arrow))->ScreenRect();
        EXPECT_GE(r.xMin(), 0) << arrow;
        EXPECT_LE(r.xMax(), 1080) << arrow;
    }
}

TEST_F(ScreenLayoutSlipsTest, TheAboutTitleStandsOnItsRibbon) {
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese);
        LoadScene();
        // The language goes straight into the prefab builder, so this test has no need to change
        // the global choice.
        GameObject* about = BuildAboutPrefab(chinese)->Instantiate();
        Step();
        GameObject* title = Find(about, "Title");
        GameObject* ribbon = Find(about, "Ribbon");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(ribbon, nullptr);
        const engine::Rect t = RectTransform::Of(title)->ScreenRect(), r = RectTransform::Of(ribbon)->ScreenRect();
        // The centre of the title decides, so its text box may be larger than the ribbon.
        EXPECT_TRUE(r.Contains(t.center()));
        EXPECT_FALSE(ribbon->GetComponent<engine::Image>()->sprite.empty());
        TearDown();
    }
}

TEST_F(ScreenLayoutSlipsTest, TheResultScreenShowsNoPadOfTheField) {
    LoadScene();
    UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
    DJManager::Instance->SleepTime = 0.2f;
    Step(250);
    // With an empty list both loops below would pass without looking at a single pad.
    ASSERT_FALSE(DJManager::Instance->DJList.empty());
    for (const DJ* pad : DJManager::Instance->DJList) EXPECT_TRUE(pad->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Win);
    Step();
    // The pads are still in the list under the result screen. What must be gone is the first child
    // of each, and activeInHierarchy also counts a hidden parent as hiding it.
    for (const DJ* pad : DJManager::Instance->DJList) EXPECT_FALSE(pad->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace game::testing

// The upgrade cards show whether the gold covers their price: greyed with a red price
// while it is short, as they were once it is there; a press still asks for the video.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/PriceTagLook.h"
#include "game/ui/UIGameStart.h"

namespace game::testing {
namespace {

class UpgradeCardTest : public SceneFixture {};

TEST_F(UpgradeCardTest, ACardThatCannotBePaidLooksSoUntilTheGoldIsThere) {
    LoadScene();
    UIGameStart* menu = UIGameStart::Instance;
    ASSERT_NE(menu, nullptr);
    ReqData& save = OnceData::Instance()->_SaveData;
    for (engine::Button* card : {menu->_ButtonEnemyNum, menu->_ButtonEnemyPower}) {
        auto* look = card->gameObject()->GetComponent<PriceTagLook>();
        ASSERT_NE(look, nullptr);
        ASSERT_GT(look->price, 0);
        auto* face = card->gameObject()->GetComponent<engine::Image>();
        struct Case {
            int gold;
            bool canPay;
        };
        for (const Case c : {Case{look->price - 1, false}, Case{look->price, true}, Case{0, false}, Case{99999, true}}) {
            SCOPED_TRACE(c.gold);
            save.mGold = c.gold;
            Step();
            EXPECT_EQ(look->canPay(), c.canPay);
            EXPECT_EQ(face->color == PriceTagLook::kShortCard, !c.canPay);
            EXPECT_EQ(look->priceText->color == PriceTagLook::kShortPrice, !c.canPay);
        }
        // Short of gold the card still asks for its video first.
        save.mGold = 0;
        Step();
        TorvelAdsManager::VideoCallBack.reset();
        card->onClick.Invoke();
        EXPECT_TRUE(TorvelAdsManager::VideoCallBack.has_value());
        TorvelAdsManager::VideoCallBack.reset();
    }
    // The big-unit card has nothing to pay: it never greys.
    auto* bigLook = menu->_ButtonBigEnemy->gameObject()->GetComponent<PriceTagLook>();
    ASSERT_NE(bigLook, nullptr);
    save.mGold = 0;
    Step();
    EXPECT_TRUE(bigLook->canPay());
    EXPECT_NE(menu->_ButtonBigEnemy->gameObject()->GetComponent<engine::Image>()->color, PriceTagLook::kShortCard);
}

}  // namespace
}  // namespace game::testing

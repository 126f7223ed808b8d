// The skin shop in the real game scene, headless: what an opening unlocks, buying, the
// skin in use, the pages, the floating label and the video gold.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/scenes/Scenes.h"
#include "game/SceneFixture.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/UIShop.h"
#include "game/units/Enemy.h"

namespace game::testing {
namespace {

class ShopTest : public SceneFixture {
protected:
    void SetUp() override { engine::HostActivity::SetCurrent(&host); }
    void TearDown() override {
        engine::HostActivity::SetCurrent(nullptr);
        TorvelAdsManager::VideoCallBack.reset();
        SceneFixture::TearDown();
    }
    void Open(double trophies = 0) {
        LoadScene(3, trophies);
        shop = Engine::Get().FindObjectOfType<UIShop>(true);
        ASSERT_NE(shop, nullptr);
    }
    void Show() {
        platform.nullAudio().clear();
        shop->gameObject()->SetActive(true);
        Step();
    }
    std::vector<int>& States() { return OnceData::Instance()->_SaveData.ArrShopEnemy; }
    ReqData Stored() {
        return ReqData::FromJson(store->Get("QuillmarSave").value_or("{}"));
    }
    int InUse() { return static_cast<int>(std::count(States().begin(), States().end(), 3)); }
    std::string Label() { return shop->EffectPrefab->gameObject()->activeSelf() ? shop->EffectPrefab->text : ""; }
    int ButtonClicks() {
        const auto& p = Played();
        return static_cast<int>(std::count(p.begin(), p.end(), "Quillmar/sound/Button"));
    }

    engine::HeadlessHost host;
    UIShop* shop = nullptr;
};

TEST_F(ShopTest, FirstOpeningAtZeroTrophiesUnlocksExactlyTheSkinsWithoutAThreshold) {
    Open(0);
    Show();
    const auto& rows = OnceData::Instance()->_shopDate;
    ASSERT_EQ(rows.size(), 27u);
    for (size_t i = 0; i < rows.size(); ++i) {
        int expected = 0;
        if (rows[i].Trophy == 0) expected = 1;
        if (rows[i].StoreMoney < 1) expected = 2;
        if (i == 0) expected = 3;  // the free skin of a new save, in use
        EXPECT_EQ(States()[i], expected) << "skin " << i;
    }
    // The opening saves the record: what is on disk is what the shop shows.
    EXPECT_EQ(Stored().ArrShopEnemy, States());
    EXPECT_EQ(shop->mPageIndex, 0);
    // The page step and the tap on the skin in use click once each.
    EXPECT_EQ(ButtonClicks(), 2);
    // The free skin in use was owned for a moment during the opening: "Selected" shows.
    EXPECT_EQ(Label(), UIShop::SelectedText());
}

TEST_F(ShopTest, OpeningUnlocksAtTheThresholdAndOwnsFreeSkinsEvenWhenLocked) {
    Open(20);  // exactly skin 3's threshold
    OnceData::Instance()->_shopDate[20].StoreMoney = 0;  // a free skin far above the trophies
    Show();
    EXPECT_EQ(States()[3], 1);
    EXPECT_EQ(States()[4], 0);
    EXPECT_EQ(States()[20], 2);
    EXPECT_EQ(InUse(), 1);
}

TEST_F(ShopTest, BuyingWithTheExactPriceOrOneGoldShort) {
    struct Case {
        int goldOverPrice;
        int state;
        int goldLeft;
        bool inUse;
    } cases[] = {{0, 3, 0, true}, {-1, 1, -1, false}};
    for (const Case& c : cases) {
        Open(0);
        Show();
        const int price = OnceData::Instance()->_shopDate[1].StoreMoney;
        OnceData::Instance()->_SaveData.mGold = price + c.goldOverPrice;
        shop->CellClick(1);
        Step();
        EXPECT_EQ(States()[1], c.state) << c.goldOverPrice;
        EXPECT_EQ(OnceData::Instance()->_SaveData.mGold, c.goldLeft == -1 ? price - 1 : c.goldLeft);
        EXPECT_EQ(gm->P_My.mEnemyID, c.inUse ? 1 : 0);
        EXPECT_EQ(Label(), c.inUse ? UIShop::SelectedText() : UIShop::NoGoldText());
        EXPECT_EQ(InUse(), 1);
        if (c.inUse) {
            // Bought and put in use are saved; the price tag gave way to the icon and mark.
            EXPECT_EQ(Stored().ArrShopEnemy[1], 3);
            EXPECT_EQ(Stored().mGold, 0);
            GameObject* cell = shop->cellObject[1];
            EXPECT_TRUE(cell->transform()->GetChild(0)->gameObject()->activeSelf());
            EXPECT_TRUE(cell->transform()->GetChild(3)->gameObject()->activeSelf());
            EXPECT_FALSE(cell->transform()->GetChild(4)->gameObject()->activeSelf());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ShopTest, PuttingAnOwnedSkinInUseLeavesExactlyOneAndDressesTheUnits) {
    Open(0);
    States()[5] = 2;
    States()[12] = 2;
    Show();
    gm->P_My.mNumber = 4;
    for (int id : {5, 12, 0, 12}) {
        shop->CellClick(id);
        Step();
        EXPECT_EQ(InUse(), 1);
        EXPECT_EQ(States()[static_cast<size_t>(id)], 3);
        EXPECT_EQ(gm->P_My.mEnemyID, id);
        const MaterialPtr skin = EnemyManager::Instance->_enemySprits[static_cast<size_t>(id)]._mater;
        EXPECT_EQ(shop->_Enemy->_renderer->sharedMaterial, skin) << "preview unit, skin " << id;
        ASSERT_EQ(EnemyManager::Instance->MyEnemyList.size(), 4u);  // the menu's army, rebuilt
        for (Enemy* e : EnemyManager::Instance->MyEnemyList)
            EXPECT_EQ(e->_renderer->sharedMaterial, skin) << "menu army, skin " << id;
    }
    EXPECT_EQ(Stored().ArrShopEnemy, States());
}

// A crafted or longer array with "in use" past the shop's 27 slots: that slot never
// takes over, and a purchase leaves exactly one slot in use.
TEST_F(ShopTest, ASkinInUsePastTheShopNeverTakesOverAfterAPurchase) {
    Open(0);
    States().resize(30, 0);
    States()[29] = 3;
    Show();
    EXPECT_EQ(gm->P_My.mEnemyID, 0);
    OnceData::Instance()->_SaveData.mGold = OnceData::Instance()->_shopDate[1].StoreMoney;
    shop->CellClick(1);
    Step();
    EXPECT_EQ(States()[1], 3);
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(Stored().ArrShopEnemy[29], 2);
    engine::SceneManager::LoadSceneNow(kGameScene);  // the next match wears the bought skin
    EXPECT_EQ(GameManager::Instance->P_My.mEnemyID, 1);
}

TEST_F(ShopTest, TappingTheSkinInUseShowsNoLabelAndALockedOneSaysSo) {
    Open(0);
    States()[5] = 2;
    Show();
    shop->CellClick(5);
    Step(40);  // the label has floated up and gone
    EXPECT_EQ(Label(), "");
    shop->CellClick(5);
    EXPECT_EQ(Label(), "");
    shop->CellClick(20);
    EXPECT_EQ(Label(), UIShop::LockedText());
    EXPECT_EQ(States()[20], 0);
    EXPECT_EQ(gm->P_My.mEnemyID, 5);
}

TEST_F(ShopTest, PagesWrapAroundBothWaysAndTheShopOpensOnThePageInUse) {
    Open(0);
    States()[0] = 2;
    States()[20] = 3;
    Show();
    EXPECT_EQ(shop->mPageIndex, 2);
    struct Step {
        int step, page;
    } steps[] = {{1, 0}, {-1, 2}, {-1, 1}, {-1, 0}, {-1, 2}, {1, 0}, {1, 1}};
    for (const auto& s : steps) {
        shop->SetPage(s.step);
        EXPECT_EQ(shop->mPageIndex, s.page);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(shop->pageObject[static_cast<size_t>(p)]->activeSelf(), p == s.page);
    }
    // In Chinese (the shipped default) the page titles are the game's own.
    auto title = [&](int p) {
        return shop->pageObject[static_cast<size_t>(p)]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(title(0), "平  民");
    EXPECT_EQ(title(1), "稀  有");
    EXPECT_EQ(title(2), "英  雄");
}

TEST_F(ShopTest, VideoGoldArrivesAlsoAfterTheShopWasReloadedAway) {
    Open(0);
    Show();
    OnceData::Instance()->_SaveData.mGold = 7;
    // The host answers only after the next scene load: the match ended in between and the
    // shop that asked is gone when the reward arrives.
    host.SetVideoAnswer(engine::HostActivity::VideoAnswer::Late);
    shop->SetAds();
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls().back().first, "ShowVideo");
    Step(3);
    EXPECT_EQ(OnceData::Instance()->_SaveData.mGold, 7);
    engine::SceneManager::LoadScene(kGameScene);
    Step(3);
    EXPECT_EQ(OnceData::Instance()->_SaveData.mGold, 57);
    EXPECT_EQ(Stored().mGold, 57);
    // The reward runs once.
    Engine::Get().SendMessage("TorvelAdsManager", "VideoRewardCallBack", "");
    Step();
    EXPECT_EQ(OnceData::Instance()->_SaveData.mGold, 57);
}

TEST_F(ShopTest, TheSecondVideoGoldButtonOnlyClicks) {
    Open(0);
    Show();
    OnceData::Instance()->_SaveData.mGold = 7;
    platform.nullAudio().clear();
    shop->BuyVideoGold();
    Step(5);
    EXPECT_EQ(OnceData::Instance()->_SaveData.mGold, 7);
    EXPECT_EQ(ButtonClicks(), 1);
}

}  // namespace
}  // namespace game::testing

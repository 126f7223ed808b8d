#include <array>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGameStart.h"
#include "game/data/OnceData.h"
#include "game/platform/AdManager.h"
#include "game/platform/ByteManager.h"
#include "game/platform/JniAndroid.h"
#include "game/platform/HostFixture.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/scenes/Scenes.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/VideoRecordBtn.h"

using namespace game;
using namespace game::testing;
using VideoAnswer = engine::HostActivity::VideoAnswer;

namespace {

class HostBridgeTest : public HostFixture {
protected:
    // A screen object of the loaded scene that asks for videos.
    GameObject* Screen() { return GameObject::Find("UIManager"); }
    // Rewards in the order they were paid. The list belongs to the fixture, not to a scene object,
    // so it still counts payments made after a reload.
    std::vector<std::string> paid;
    void Ask(GameObject* owner, const std::string& reward) {
        // The reward name is captured by value because the callback runs long after Ask has
        // returned.
        TorvelAdsManager::ShowVideo(owner->transform(), [this, reward] { paid.push_back(reward); });
    }
    TooltipUI* Toast() { return engine::Engine::Get().FindObjectOfType<TooltipUI>(); }
};

TEST_F(HostBridgeTest, OnlyTheLastVideoIsPaidAndOnlyOnce) {
    LoadScene();
    Reward();  // nothing pending: nothing happens
    Step();
    EXPECT_TRUE(paid.empty());

    Ask(Screen(), "first");
    // Both requests reach the host, but there is a single pending slot, so this one replaces the
    // first reward, which is never paid.
    Ask(Screen(), "second");
    EXPECT_EQ(Calls("ShowVideo"), 2);
    EXPECT_TRUE(paid.empty());  // nothing runs before the host answers
    Reward();
    Step();
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
    // A repeated answer finds the slot already emptied and must not pay again.
    Reward();
    Step();
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

TEST_F(HostBridgeTest, ARewardThatAsksForAnotherVideoKeepsThatOnePending) {
    LoadScene();
    // The callback asks for a video while it is being paid itself. The slot therefore has to be
    // emptied before the callback runs; clearing it afterwards would wipe out the new request.
    TorvelAdsManager::ShowVideo(Screen()->transform(), [this] {
        paid.push_back("first");
        Ask(Screen(), "second");
    });
    Reward();
    Step();
    EXPECT_EQ(paid, std::vector<std::string>{"first"});
    ASSERT_TRUE(TorvelAdsManager::VideoCallBack.has_value());
    Reward();
    Step();
    EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
}

// How the host answers, and whether the screen that asked is still there to be paid.
TEST_F(HostBridgeTest, HostAnswersAndOwnersThatOutliveThem) {
    struct Case {
        const char* name;
        VideoAnswer answer;
        bool ownerSurvives;  // the asking object is kept through scene loads
        bool reload;
        bool paidBeforeReload, paidAfter;
    };
    const Case cases[] = {
        {"reward on the next frame", VideoAnswer::Reward, false, false, true, true},
        {"no answer", VideoAnswer::None, false, true, false, false},
        // The result screen's triple gold asks so: reloaded away, it has nothing to pay.
        {"late, the asking screen reloaded away", VideoAnswer::Late, false, true, false, false},
        {"late, the owner survives", VideoAnswer::Late, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene();
        paid.clear();
        host.SetVideoAnswer(c.answer);
        GameObject* owner = Screen();
        if (c.ownerSurvives) {
            owner = GameObject::Create("Keeper");
            owner->DontDestroyOnLoad();
        }
        Ask(owner, "gold");
        Step(2);
        EXPECT_EQ(!paid.empty(), c.paidBeforeReload);
        if (c.reload) {
            engine::SceneManager::LoadScene(kGameScene);
            Step(3);  // the load, then the late answer, delivered on a fresh scene
        }
        EXPECT_EQ(!paid.empty(), c.paidAfter);
        // Unanswered, the reward waits until the next request replaces it.
        EXPECT_EQ(TorvelAdsManager::VideoCallBack.has_value(), c.answer == VideoAnswer::None);
        TorvelAdsManager::VideoCallBack.reset();
        SceneFixture::TearDown();
    }
}

// The menu's rewards (two upgrades, the big-unit bonus) are the run's, not the menu's: a
// late answer after the reload pays once, into the save or the next match.
TEST_F(HostBridgeTest, MenuRewardsAnsweredAfterAReloadPayOnce) {
    enum class Paid { Number, Power, BigUnits };
    for (Paid which : {Paid::Number, Paid::Power, Paid::BigUnits}) {
        SCOPED_TRACE(static_cast<int>(which));
        LoadScene(5, 0);
        host.SetVideoAnswer(VideoAnswer::Late);
        OnceData* data = OnceData::Instance();
        const EnemyUpdate& row = data->_enemyUpdates[0];
        const int price = which == Paid::Power ? row.Pmoney : which == Paid::Number ? row.Nmoney : 0;
        data->_SaveData.mGold = price + 7;
        UIGameStart* menu = UIGameStart::Instance;
        Button* button = which == Paid::Number  ? menu->_ButtonEnemyNum
                         : which == Paid::Power ? menu->_ButtonEnemyPower
                                                  : menu->_ButtonBigEnemy;
        button->onClick.Invoke();
        Step(2);
        engine::SceneManager::LoadScene(kGameScene);
        Step(3);  // the load, then the late answer on the fresh menu
        Reward();  // a second answer finds nothing pending
        Step(2);
        const ReqData stored = ReqData::FromJson(*store->Get("QuillmarSave"));
        EXPECT_EQ(stored.myStarNumLv, which == Paid::Number ? 1 : 0);
        EXPECT_EQ(stored.myStarPowerLv, which == Paid::Power ? 1 : 0);
        EXPECT_EQ(stored.mPowerWave, which == Paid::Power ? 2 : 0);
        EXPECT_EQ(stored.mGold, 7);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_EQ(GameManager::Instance->Ad_BigEnemy, which == Paid::BigUnits);
        if (which == Paid::Number) {
            EXPECT_EQ(GameManager::Instance->P_My.mNumber, data->_enemyUpdates[1].Number);
        }
        TorvelAdsManager::VideoCallBack.reset();
        SceneFixture::TearDown();
    }
}

TEST_F(HostBridgeTest, TheBridgeIsOneNamedObjectThatOutlivesReloads) {
    LoadScene();
    TorvelAdsManager* bridge = TorvelAdsManager::Instance();
    EXPECT_EQ(bridge->gameObject()->name(), "TorvelAdsManager");
    EXPECT_EQ(bridge->sdkVer, "v1.2.1");
    EXPECT_EQ(TorvelAdsManager::Instance(), bridge);
    // A second bridge under the same name must not take over: Instance keeps returning the first
    // one.
    GameObject::Create("TorvelAdsManager")->AddComponent<TorvelAdsManager>();
    EXPECT_EQ(TorvelAdsManager::Instance(), bridge);
    engine::SceneManager::LoadScene(kGameScene);
    Step(2);
    EXPECT_FALSE(bridge->gameObject()->destroyed());
    EXPECT_EQ(TorvelAdsManager::Instance(), bridge);

    // The host's channel report changes only the stored name.
    host.SendCallback("SendChannelInfo", "store-7");
    Step();
    EXPECT_EQ(TorvelAdsManager::ChannelName, "store-7");
    // The name is static; left alone, later tests would see store-7.
    TorvelAdsManager::ChannelName = "debug";
}

TEST_F(HostBridgeTest, QuitSendsOutGameAndNothingElse) {
    LoadScene();
    // Drops the calls made while the scene loaded, so that the single call counted below can only
    // come from Quit.
    host.clear();
    TorvelAdsManager::Instance()->Quit();
    Step(3);
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].first, "OutGame");
    EXPECT_EQ(host.calls()[0].second, std::vector<int>{1});
}

TEST_F(HostBridgeTest, VibrationFollowsTheSwitch) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        LoadScene();
        host.clear();
        OnceData::Instance()->bIsVibrator = on;
        // The counter is a running total, so only its growth during this case is compared.
        const int before = ByteManager::Instance()->vibrations();
        JniAndroid::Instance->CreateVibrator(30);
        EXPECT_EQ(ByteManager::Instance()->vibrations() - before, on ? 1 : 0);
        EXPECT_EQ(Calls("createVibrator"), on ? 1 : 0);
        if (on) {
            EXPECT_EQ(ByteManager::Instance()->lastPattern(), (std::array<int, 4>{0, 30, 0, 0}));
            EXPECT_EQ(host.calls().back().second, std::vector<int>{30});
        }
        OnceData::Instance()->bIsVibrator = true;
        SceneFixture::TearDown();
    }
}

TEST_F(HostBridgeTest, ToastsShowForTwoSecondsFromTheFirstShow) {
    // No toast yet (no game scene): a tip goes nowhere and nothing fails.
    engine::FrameLoop::Reset();
    ByteManager::Instance()->ShowTip("金币不足");

    LoadScene();
    TooltipUI* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->shown());  // closed at start-up
    ByteManager::Instance()->ShowTip("金币不足");
    EXPECT_TRUE(toast->shown());
    EXPECT_EQ(toast->textUI->text, "金币不足");
    // The box fits the text in the same frame.
    const float oneLine = toast->transform()->gameObject()->GetComponent<engine::RectTransform>()->size().x;
    EXPECT_GT(oneLine, 0);
    engine::FrameLoop::RunFor(1.0f);
    ByteManager::Instance()->ShowTip("录屏失败：录制时间低于3秒");
    EXPECT_GT(toast->transform()->gameObject()->GetComponent<engine::RectTransform>()->size().x, oneLine);
    EXPECT_EQ(toast->textUI->text, "录屏失败：录制时间低于3秒");
    engine::FrameLoop::RunFor(0.9f);
    EXPECT_TRUE(toast->shown());
    engine::FrameLoop::RunFor(0.2f);  // the first toast's schedule hides the second
    EXPECT_FALSE(toast->shown());
    engine::FrameLoop::RunFor(1.0f);
    EXPECT_FALSE(toast->shown());
}

TEST_F(HostBridgeTest, RecordStopsWithinThreeSecondsSayTheyFailed) {
    struct Case {
        float recordFor;
        bool byTap;  // the player's tap, or the result screen's stop
        bool toast;
    };
    // 150 and 151 steps of 0.02 s: exactly 3 s still fails, one step later does not.
    const Case cases[] = {{0.04f, true, true}, {3.0f, true, true}, {3.0f, false, true},
                          {3.02f, false, false}, {6.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordFor);
        LoadScene();
        VideoRecordBtn* button = VideoRecordBtn::Instance;
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsStarRecord);
        StartMatch();  // preparing a match starts the recording
        EXPECT_TRUE(button->IsStarRecord);
        EXPECT_EQ(button->gameObject()->GetComponent<engine::Image>()->sprite, button->StopImage);
        // The half rounds to the nearest step: a quotient that comes out just under 151 would
        // otherwise be cut to 150 and turn the 3.02 s case into a failing one.
        Step(static_cast<int>(c.recordFor / 0.02f + 0.5f));
        // Both ways of stopping must reset the button and apply the same three-second limit, which
        // is why exactly 3 s is tried with each.
        if (c.byTap)
            button->onClick();
        else
            AdManager::Instance()->ShowLuEnd();
        EXPECT_FALSE(button->IsStarRecord);
        EXPECT_EQ(button->gameObject()->GetComponent<engine::Image>()->sprite, button->StarImage);
        EXPECT_EQ(Toast()->shown(), c.toast);
        SceneFixture::TearDown();
    }
}

}  // namespace

// A long run calls the host hundreds of thousands of times: the host keeps the latest
// calls for a look back and counts every one, but holds no more as the calls go on.
TEST(HostCallLog, KeepsTheLatestCallsAndCountsEveryOne) {
    engine::HeadlessHost host;
    host.SetVideoAnswer(VideoAnswer::None);
    const int total = static_cast<int>(engine::HostActivity::kRecentCalls) * 3 + 5;
    for (int i = 0; i < total; ++i) host.Call("createVibrator", {i});
    ASSERT_EQ(host.calls().size(), engine::HostActivity::kRecentCalls);
    EXPECT_EQ(host.calls().back().second, std::vector<int>{total - 1});
    EXPECT_EQ(host.calls().front().second,
              std::vector<int>{total - static_cast<int>(engine::HostActivity::kRecentCalls)});
    EXPECT_EQ(host.callCounts().at("createVibrator"), total);
}

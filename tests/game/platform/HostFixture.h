#pragma once
// The game scene with a headless host of the test's own, whose answers the test sends,
// and the bridge's run-long state (result counter, pending reward) as at start-up.
#include <string>

#include "engine/platform/headless/HeadlessHost.h"
#include "game/SceneFixture.h"
#include "game/platform/TorvelAdsManager.h"

namespace game::testing {

class HostFixture : public SceneFixture {
protected:
    void SetUp() override {
        host.SetVideoAnswer(engine::HostActivity::VideoAnswer::None);
        engine::HostActivity::SetCurrent(&host);
        TorvelAdsManager::num = 0;
        TorvelAdsManager::VideoCallBack.reset();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::HostActivity::SetCurrent(nullptr);
        TorvelAdsManager::num = 0;
        TorvelAdsManager::VideoCallBack.reset();
    }
    int Calls(const std::string& method) const {
        auto it = host.callCounts().find(method);
        return it == host.callCounts().end() ? 0 : it->second;
    }
    // The host reports a finished video, as a phone's would.
    void Reward() { host.SendCallback("VideoRewardCallBack", ""); }

    engine::HeadlessHost host;
};

}  // namespace game::testing

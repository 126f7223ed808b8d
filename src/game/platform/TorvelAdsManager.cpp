/*
 * Turns the game's requests into host calls by method name, and takes the host's answers as
 * messages. Requests other than vibration go through CallAndroid. A rewarded video makes a round
 * trip: ShowVideo fills the single slot VideoCallBack, then the message VideoRewardCallBack
 * empties it and runs the action if the asker still lives. The slot is static, so a pending reward
 * does not depend on which bridge object receives the answer.
 */
#include "game/platform/TorvelAdsManager.h"

#include <utility>

#include "engine/platform/HostActivity.h"

namespace game {

int TorvelAdsManager::num = 0;
std::optional<TorvelAdsManager::VideoReward> TorvelAdsManager::VideoCallBack;
std::string TorvelAdsManager::ChannelName = "debug";
Ref<TorvelAdsManager> TorvelAdsManager::_instance;

TorvelAdsManager* TorvelAdsManager::Instance() {
    if (TorvelAdsManager* live = _instance.get()) return live;
    // The search includes inactive objects, so a bridge that is switched off is reused instead of
    // duplicated.
    if (auto* found = Engine::Get().FindObjectOfType<TorvelAdsManager>(true)) {
        _instance = found;
        return found;
    }
    GameObject* g = GameObject::Create(kObjectName);
    auto* bridge = g->AddComponent<TorvelAdsManager>();
    _instance = bridge;
    g->DontDestroyOnLoad();
    return bridge;
}

void TorvelAdsManager::Awake() {
    // A bridge made later (a second one in some scene) never replaces the first.
    if (!_instance) _instance = this;
    HostActivity::SetCallbackObject(kObjectName);
    // The message names are matched as text, so they must stay exactly as the host sends them.
    ExposeMessage("VideoRewardCallBack", [this](const std::string& p) { VideoRewardCallBack(p); });
    ExposeMessage("SendChannelInfo", [this](const std::string& c) { SendChannelInfo(c); });
}

void TorvelAdsManager::ShowBanner(int num) {
    LogInfo("ShowBanner..........." + std::to_string(num));
    CallAndroid("ShowBanner", {num});
}

void TorvelAdsManager::CloseBanner(int num) {
    LogInfo("VisableBanner..........." + std::to_string(num));
    // The host's method has a different name from this function; renaming the string would break
    // the call.
    CallAndroid("VisableBanner", {num});
}

void TorvelAdsManager::ShowChaPing() {
    LogInfo("ChaPingId...........");
    CallAndroid("ShowChaPing", {});
}

void TorvelAdsManager::ShowVideo(const Component* owner, std::function<void()> callback) {
    VideoReward reward;
    if (owner)
        reward.owner = owner->gameObject();
    else
        LogWarning("ShowVideo without an owner: its reward will be dropped");
    reward.action = std::move(callback);
    // Stored before the host is called, so even an answer that arrives during the call finds its
    // reward.
    VideoCallBack = std::move(reward);
    CallAndroid("ShowVideo", {});
}

void TorvelAdsManager::OppoMoreGame() { CallAndroid("OppoMoreGame", {}); }

void TorvelAdsManager::Quit() { CallAndroid("OutGame", {1}); }

void TorvelAdsManager::CreateVibrator(int times) {
    // Straight to the host: the vibration has no answer to wait for.
    HostActivity::Current()->Call("createVibrator", {times});
}

void TorvelAdsManager::VideoRewardCallBack(const std::string& /*param*/) {
    // An answer with nothing pending, such as a second one for the same video, is ignored.
    if (!VideoCallBack) return;
    // Take the reward and clear the slot before running it: a reward that asks for
    // another video keeps that request's reward pending.
    VideoReward reward = std::move(*VideoCallBack);
    VideoCallBack.reset();
    // Also true for a request made without an owner, whose reference was never set.
    if (!reward.owner) {
        LogInfo("a video reward arrived after the screen that asked for it was gone; it is dropped");
        return;
    }
    if (reward.action) reward.action();
}

void TorvelAdsManager::SendChannelInfo(const std::string& channel) {
    ChannelName = channel;
    LogInfo("channel " + channel);
}

void TorvelAdsManager::CallAndroid(const std::string& method, const std::vector<int>& param) {
    // Called only for its side effect of finding or creating the bridge.
    Instance();
    HostActivity::Current()->Call(method, param);
}

}  // namespace game

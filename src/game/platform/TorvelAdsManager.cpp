#include "game/platform/TorvelAdsManager.h"

#include "engine/platform/HostActivity.h"

namespace game {

Ref<TorvelAdsManager> TorvelAdsManager::instance_;
std::optional<TorvelAdsManager::VideoReward> TorvelAdsManager::VideoCallBack;

void TorvelAdsManager::Awake() {
    ExposeMessage("VideoRewardCallBack", [this](const std::string& p) { VideoRewardCallBack(p); });
}

void TorvelAdsManager::ShowBanner(int num) {
    LogInfo("ShowBanner..........." + std::to_string(num));
    CallAndroid("ShowBanner", {num});
}

void TorvelAdsManager::ShowVideo(const Component* owner, std::function<void()> callback) {
    VideoReward reward;
    if (owner) reward.owner = owner->gameObject();
    reward.action = std::move(callback);
    VideoCallBack = std::move(reward);
    CallAndroid("ShowVideo", {});
}

void TorvelAdsManager::VideoRewardCallBack(const std::string&) {
    if (!VideoCallBack) return;
    VideoReward reward = std::move(*VideoCallBack);
    VideoCallBack.reset();
    if (reward.owner && reward.action) reward.action();
}

TorvelAdsManager* TorvelAdsManager::Instance() {
    if (instance_) return instance_.get();
    if (auto* found = Engine::Get().FindObjectOfType<TorvelAdsManager>(true)) {
        instance_ = found;
        return found;
    }
    GameObject* g = nullptr;
    for (GameObject* o : Engine::Get().Objects())
        if (o->name() == "TorvelAdsManager") g = o;
    if (!g) g = GameObject::Create("TorvelAdsManager");
    g->DontDestroyOnLoad();
    instance_ = g->AddComponent<TorvelAdsManager>();
    return instance_.get();
}

void TorvelAdsManager::Quit() { CallAndroid("OutGame", {1}); }

void TorvelAdsManager::CallAndroid(const std::string& method, const std::vector<int>& param) {
    Instance();
    HostActivity::Current()->Call(method, param);
}

}  // namespace game

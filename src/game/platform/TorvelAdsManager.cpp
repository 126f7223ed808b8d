#include "game/platform/TorvelAdsManager.h"

#include "engine/platform/HostActivity.h"

namespace game {

Ref<TorvelAdsManager> TorvelAdsManager::instance_;
Ref<Behaviour> TorvelAdsManager::videoOwner_;
std::function<void()> TorvelAdsManager::VideoCallBack;
int TorvelAdsManager::num = 0;

void TorvelAdsManager::ShowBanner(int n) {
    LogInfo("ShowBanner..........." + std::to_string(n));
    CallAndroid("ShowBanner", {n});
}

void TorvelAdsManager::CloseBanner(int n) {
    LogInfo("VisableBanner..........." + std::to_string(n));
    CallAndroid("VisableBanner", {n});
}

void TorvelAdsManager::ShowChaPing() {
    LogInfo("ChaPingId...........");
    CallAndroid("ShowChaPing", {});
}

void TorvelAdsManager::OppoMoreGame() { CallAndroid("OppoMoreGame", {}); }

void TorvelAdsManager::ShowVideo(Behaviour* owner, std::function<void()> callback) {
    videoOwner_ = owner;
    VideoCallBack = std::move(callback);
    CallAndroid("ShowVideo", {});
}

void TorvelAdsManager::VideoRewardCallBack(const std::string&) {
    auto callback = std::move(VideoCallBack);
    VideoCallBack = nullptr;
    Behaviour* owner = videoOwner_.get();
    videoOwner_ = nullptr;
    if (callback && owner) callback();
}

bool TorvelAdsManager::HasPendingVideo() { return VideoCallBack && videoOwner_; }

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
    HostActivity::Current()->Call(method, param);
}

}  // namespace game

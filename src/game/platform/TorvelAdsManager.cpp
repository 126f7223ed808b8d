#include "game/platform/TorvelAdsManager.h"

#include "engine/platform/HostActivity.h"

namespace game {

Ref<TorvelAdsManager> TorvelAdsManager::instance_;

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

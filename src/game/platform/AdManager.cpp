#include "game/platform/AdManager.h"

namespace game {

Ref<AdManager> AdManager::instance;

AdManager* AdManager::Instance() {
    if (AdManager* live = instance.get()) return live;
    AdManager* found = Engine::Get().FindObjectOfType<AdManager>(true);
    if (!found) {
        GameObject* holder = GameObject::Find("AdManager");
        if (!holder) holder = GameObject::Create("AdManager");
        found = holder->AddComponent<AdManager>();
        holder->DontDestroyOnLoad();
    }
    instance = found;
    return found;
}

// The platform's advertisements do not exist on this host: nothing to show, no reward.
void AdManager::showVideo(std::function<void()>) {}

}  // namespace game

#include "game/platform/AdManager.h"

#include "engine/platform/HostActivity.h"
#include "game/platform/FindOrCreate.h"
#include "game/platform/ByteManager.h"

namespace game {

// Once the object referred to is gone, this yields null and the next Instance() searches again.
Ref<AdManager> AdManager::instance;

AdManager* AdManager::Instance() { return FindOrCreate(instance, "AdManager"); }

void AdManager::ShowLuStar() { ByteManager::Instance()->ShowRecord(ByteManager::SCLCategory::开始); }

void AdManager::ShowLuEnd() { ByteManager::Instance()->ShowRecord(ByteManager::SCLCategory::结束); }

// The platform's advertisements do not exist on this host: no reward. The video and the
// share say so for a moment, through the host, so their buttons answer in view.
void AdManager::showChaping() { ByteManager::Instance(); }
void AdManager::showBanner(int) { ByteManager::Instance(); }
void AdManager::showVideo(std::function<void()>) {
    ByteManager::Instance();
    HostActivity::Current()->ShowStandIn(HostActivity::StandIn::PlatformVideo);
}
void AdManager::ShowLuFengxiang(std::function<void()>) {
    ByteManager::Instance();
    HostActivity::Current()->ShowStandIn(HostActivity::StandIn::Share);
}
void AdManager::ShowLuFengxiangTest() { ByteManager::Instance(); }
void AdManager::ShowGuanzhu() { ByteManager::Instance(); }
void AdManager::event_custom(const std::string&) { ByteManager::Instance(); }

}  // namespace game

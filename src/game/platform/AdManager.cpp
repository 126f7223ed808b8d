/*
 * Forwards the game's calls to ByteManager::Instance(), so the first call to any of these
 * operations can create that wrapper. Recording passes on through ShowRecord to the scene's record
 * button, and does nothing while no button exists.
 */
#include "game/platform/AdManager.h"

#include "game/platform/FindOrCreate.h"
#include "game/platform/ByteManager.h"

namespace game {

// Once the object referred to is gone, this yields null and the next Instance() searches again.
Ref<AdManager> AdManager::instance;

AdManager* AdManager::Instance() { return FindOrCreate(instance, "AdManager"); }

void AdManager::ShowLuStar() { ByteManager::Instance()->ShowRecord(ByteManager::SCLCategory::开始); }

void AdManager::ShowLuEnd() { ByteManager::Instance()->ShowRecord(ByteManager::SCLCategory::结束); }

// The platform's advertisements do not exist on this host: nothing to show, no reward.
void AdManager::showChaping() { ByteManager::Instance(); }
void AdManager::showBanner(int) { ByteManager::Instance(); }
void AdManager::showVideo(std::function<void()>) { ByteManager::Instance(); }
void AdManager::ShowLuFengxiang(std::function<void()>) { ByteManager::Instance(); }
void AdManager::ShowLuFengxiangTest() { ByteManager::Instance(); }
void AdManager::ShowGuanzhu() { ByteManager::Instance(); }
void AdManager::event_custom(const std::string&) { ByteManager::Instance(); }

}  // namespace game

/*
 * Vibration requests pass the switch in OnceData here, then go through ByteManager to
 * TorvelAdsManager, which calls the host.
 */
#include "game/platform/JniAndroid.h"

#include "game/data/OnceData.h"
#include "game/platform/ByteManager.h"

namespace game {

void JniAndroid::Awake() { ClaimInstance(); }

void JniAndroid::OnDestroy() {
    ReleaseInstance();
}

void JniAndroid::CreateVibrator(int times) {
    if (!OnceData::Instance()->bIsVibrator) return;
    ByteManager::Instance()->Vibrate(times);
}

}  // namespace game

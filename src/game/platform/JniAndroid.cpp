#include "game/platform/JniAndroid.h"

#include "game/data/OnceData.h"
#include "game/platform/ByteManager.h"

namespace game {

JniAndroid* JniAndroid::Instance = nullptr;

void JniAndroid::Awake() { Instance = this; }

void JniAndroid::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void JniAndroid::CreateVibrator(int times) {
    if (!OnceData::Instance()->bIsVibrator) return;
    ByteManager::Instance()->Vibrate(times);
}

}  // namespace game

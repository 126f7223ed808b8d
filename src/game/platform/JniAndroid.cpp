#include "game/platform/JniAndroid.h"

#include "game/data/OnceData.h"

namespace game {

JniAndroid* JniAndroid::Instance = nullptr;

void JniAndroid::Awake() { Instance = this; }

void JniAndroid::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void JniAndroid::CreateVibrator(int times) {
    if (!OnceData::Instance()->bIsVibrator) return;
    ++requests_;
    lastPattern_ = {0, times, 0, 0};
}

}  // namespace game

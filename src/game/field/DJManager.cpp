#include "game/field/DJManager.h"

#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/field/DJ.h"

namespace game {

void DJManager::Awake() { ClaimInstance(); }

void DJManager::OnDestroy() {
    ReleaseInstance();
}

void DJManager::Start() {
    ObjectPool::Current().Warm(DJPrefab, 4);
    // The timer runs from the scene's start, not the match's: the first timed pad of a
    // match that starts late comes on its first running step.
    _lastTime = Time::time();
}

void DJManager::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause || SleepTime <= 0) return;
    const float now = Time::time();
    if (now - _lastTime <= SleepTime) return;
    // A firing with four pads out is lost, not postponed.
    _lastTime = now;
    if (DJList.size() > 3) return;
    const int r = Random::RangeInclusive(0, 9);
    const float x = Random::Range(-gm->MAP_WIDE, gm->MAP_WIDE + 1);
    const float z = Random::Range(1 - gm->MAP_HIGHT, gm->MAP_HIGHT);
    // Init pulls a pad drawn past an edge back onto the field.
    Place(Vector3(x, 0, z), r < 6);
}

void DJManager::HelpDJ() {
    if (OnceData::Instance()->_SaveData.Level != 2) return;
    const int r = Random::RangeInclusive(0, 9);
    const float h = GameManager::Instance ? GameManager::Instance->MAP_HIGHT : scene::kFieldHalfLength;
    Place(Vector3(0, 0, -0.2f * h), r < 5);
}

DJ* DJManager::Place(const Vector3& at, bool big) {
    DJ* pad = ObjectPool::Current().Spawn<DJ>(DJPrefab, at, IdentityRotation());
    if (pad) pad->Init(big ? DJ::EnumDJType::toBig : DJ::EnumDJType::toDouble);
    return pad;
}

}  // namespace game

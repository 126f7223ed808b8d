/*
 * Moves one obstacle by a fixed step and answers hits from dice. Start turns the speed class into
 * a number once, and FixedUpdate applies it either as a turn about the centre or as a slide along
 * x, standing still while the match is paused. A collision with a die either ends a glass obstacle
 * in a burst of pooled debris or gives sound and vibration for wood.
 */
#include "game/field/Obstac.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "game/field/EffectFarg.h"
#include "game/field/ObstacManager.h"
#include "game/platform/AudioManager.h"
#include "game/platform/JniAndroid.h"

namespace game {

float Obstac::SpeedOf(EnummMoveSpeed speed) {
    switch (speed) {
        case EnummMoveSpeed::Slow: return 15;
        case EnummMoveSpeed::Normal: return 25;
        case EnummMoveSpeed::Fast: return 40;
    }
    return 25;
}

void Obstac::Start() {
    // The manager has set the layout's fields by now.
    vRoateAxis = Vector3(0, 1, 0);
    // Read once: changing mMoveSpeed after this has no effect on the motion.
    _MoveSpeed = SpeedOf(mMoveSpeed);
}

void Obstac::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause) return;
    const float dt = Time::deltaTime();
    if (mMoveState == EnumObsMoveState::obRotate) {
        // An obstacle without a centre circles the world origin.
        const Vector3 center = centerTrans ? centerTrans->position() : Vector3(0);
        transform()->RotateAround(center, vRoateAxis, _MoveSpeed * dt);
        return;
    }
    Vector3 p = transform()->position();
    // Fast gives 40 / 10 = 4 units per second.
    p.x += (isMoveLeft ? -1.0f : 1.0f) * _MoveSpeed / 10.0f * dt;
    transform()->SetPosition(p);
    // It turns back a little past the middle of each half, so it never leaves the field.
    if (std::fabs(p.x) > 0.5f * gm->MAP_WIDE + 1) isMoveLeft = !isMoveLeft;
}

void Obstac::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(scene::kTagPlayer)) return;
    // Glass returns early, so a shattering hit plays neither the wood sound nor the vibration.
    if (mType == EnumObsType::obGlass) {
        AddEffectFarg();
        GameObject::Destroy(gameObject());
        return;
    }
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("DiceMove");
    if (JniAndroid::Instance) JniAndroid::Instance->CreateVibrator(30);
}

void Obstac::AddEffectFarg() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fracture");
    ObstacManager* m = ObstacManager::Instance;
    // Checked after the sound, so the break is heard even when no debris can be spawned.
    if (!m || !m->EffectFargPrefab) return;
    const Vector3 at = transform()->position();
    for (int i = 0; i < 30; ++i) {
        const float a = Random::Range(-1.0f, 1.1f);
        const float b = Random::Range(-1.0f, 1.1f);
        const float c = Random::Range(-0.1f, 0.2f);
        auto* piece = ObjectPool::Current().Spawn<EffectFarg>(m->EffectFargPrefab, at + Vector3(a, b, c),
                                                               IdentityRotation());
        if (piece) piece->Init();
    }
}

}  // namespace game

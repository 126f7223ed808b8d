/*
 * A launch draws a fresh size and velocity and books the piece's return by name, using the
 * callback registered in the constructor.
 */
#include "game/field/EffectFarg.h"

namespace game {

EffectFarg::EffectFarg() { Expose("DestroyPut", [this] { DestroyPut(); }); }

void EffectFarg::Init() {
    _rigidbody = gameObject()->GetComponent<Rigidbody>();
    const float s = Random::Range(0.09f, 0.16f);
    transform()->SetLocalScale(Vector3(s));
    const float vx = Random::Range(-4.0f, 4.6f);
    // The upward speed is at least 2, so a piece leaves rising.
    const float vy = Random::Range(2.0f, 10.0f);
    const float vz = Random::Range(-4.0f, 4.6f);
    if (_rigidbody) _rigidbody->SetVelocity(Vector3(vx, vy, vz));
    Invoke("DestroyPut", 3.0f);
}

void EffectFarg::DestroyPut() { ObjectPool::Current().Release(gameObject()); }

}  // namespace game

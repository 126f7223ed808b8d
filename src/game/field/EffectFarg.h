#pragma once
// A debris piece of shattered glass: launched with a random size and velocity, back to
// the object pool 3 s later.
#include "game/Engine.h"

namespace game {

class EffectFarg : public Behaviour {
public:
    Rigidbody* _rigidbody = nullptr;  // looked up at every launch

    EffectFarg();

    void Init();
    void DestroyPut();
};

}  // namespace game

#pragma once
// One obstacle on the field: glass or wood, turning in a ring around the obstacle
// manager or sliding to and fro across the field. Its body is kinematic and moved by
// this code, so dice bounce off it. A die shatters glass into debris (the obstacle is
// gone for good); wood stays, and the hit is heard and felt.
#include "game/Engine.h"

namespace game {

class Obstac : public Behaviour {
public:
    enum class EnumObsType { obGlass = 0, obWood = 1 };
    enum class EnumObsMoveState { obRotate = 0, obRecMove = 1 };
    enum class EnummMoveSpeed { Slow = 0, Normal = 1, Fast = 2 };

    Vector3 vRoateAxis{0, 1, 0};          // axis of the ring's turn
    Transform* centerTrans = nullptr;     // the ring's centre (the obstacle manager)
    EnumObsType mType = EnumObsType::obWood;
    EnumObsMoveState mMoveState = EnumObsMoveState::obRotate;
    EnummMoveSpeed mMoveSpeed = EnummMoveSpeed::Normal;
    bool isMoveLeft = false;              // sliding toward smaller x
    // Degrees per second when turning, tenths of a field unit per second when sliding.
    float _MoveSpeed = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The glass burst: the "Fracture" sound and 30 debris pieces flying off.
    void AddEffectFarg();

    // 15, 25 or 40 for Slow, Normal or Fast.
    static float SpeedOf(EnummMoveSpeed speed);
};

}  // namespace game

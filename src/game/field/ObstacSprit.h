#pragma once
// One obstacle layout of the game scene: how many obstacles, of which kind, turning in a
// ring or sliding in a column, and how fast. The stage table's `obstacle` picks one.
#include "game/field/Obstac.h"

namespace game {

struct ObstacSprit {
    int mObsNum = 0;
    float mRadius = -4;  // ring radius when turning; spacing along z when sliding
    Obstac::EnumObsType mType = Obstac::EnumObsType::obGlass;
    Obstac::EnumObsMoveState mMoveState = Obstac::EnumObsMoveState::obRotate;
    Obstac::EnummMoveSpeed mMoveSpeed = Obstac::EnummMoveSpeed::Slow;
};

}  // namespace game

#pragma once
// The scene values of the field items and the opponent AI, in one place: the obstacle
// layouts the stage table's `obstacle` picks from, and the AI's aim-tag list that its
// `difficulty` indexes.
#include <vector>

#include "game/field/ObstacSprit.h"

namespace game::scene {

// Obstacle layouts, around the obstacle manager at the field's centre. A ring turns
// about the centre at |mRadius|; a column starts at the centre and steps mRadius along
// z per obstacle, every other one sliding the other way.
inline std::vector<ObstacSprit> ObstacLayouts() {
    using T = Obstac::EnumObsType;
    using M = Obstac::EnumObsMoveState;
    using S = Obstac::EnummMoveSpeed;
    return {
        {4, -4.0f, T::obGlass, M::obRotate, S::Slow},    // 0: four glass panes turning slowly
        {7, -4.0f, T::obWood, M::obRotate, S::Normal},   // 1: a ring of seven wooden boards
        {3, -3.5f, T::obGlass, M::obRecMove, S::Fast},   // 2: glass sweeping the player's half
        {3, 3.0f, T::obWood, M::obRecMove, S::Slow},     // 3: wood sliding in the opponent's half
    };
}

// The opponent AI's aim tag by difficulty (the stage table's `difficulty`, 0..4): the
// percentage of throws at random spots, falling with the rank; the top rank's negative
// value makes throws at the player's units turn into throws that follow the player's aim.
inline const std::vector<int> kDiffAIList{80, 55, 35, 15, -60};

}  // namespace game::scene

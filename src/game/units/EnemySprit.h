#pragma once
// One entry of the unit skin table: the body colour of a skin and the extra part (hat,
// helmet, sword, ...) that goes on the unit's head or arm. After the roster has sorted
// the table by _order, an entry's index is its skin id.
#include "game/Engine.h"

namespace game {

struct EnemySprit {
    int _order = 0;
    MaterialPtr _mater;
    enum class EnumBip { Head, Arm, Empty };
    EnumBip _bip = EnumBip::Empty;
    // The extra part; its own localPosition / localRotation / localScale are its placement
    // on the attachment point, and its sharedMaterial is its first material.
    const Prefab* _bodyObj = nullptr;
};

}  // namespace game

#pragma once
// The die template "Quillmar/Prefab/DicePlayer" with its aim line, aim-point marker and
// burst templates, and the die's physical values.
#include "game/Engine.h"

namespace game {

// Registers the die template (and the templates it uses) on first call; later calls
// return the same template.
const Prefab* BuildDicePrefab();

}  // namespace game

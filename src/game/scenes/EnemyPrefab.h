#pragma once
// The unit template "Quillmar/Prefab/Enemy" (tagged "Enemy": an upright capsule body that
// never tips over, a low-poly soldier, head and arm attachment points for the skin's
// extra part) and its destroy-effect template, with the unit's physical values.
#include "game/Engine.h"

namespace game {

// Registers the unit template (and its destroy effect) on first call; later calls return
// the same template.
const Prefab* BuildEnemyPrefab();

}  // namespace game

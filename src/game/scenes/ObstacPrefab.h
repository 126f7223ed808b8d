#pragma once
// The obstacle templates "Quillmar/Prefab/ObstacGlass" and "Quillmar/Prefab/ObstacWood"
// (upright panels on kinematic bodies that the obstacle code moves, so dice bounce off
// them) and the glass debris template "Quillmar/Prefab/EffectFarg" (small dynamic cubes).
#include "game/Engine.h"

namespace game {

// Each registers its template on first call; later calls return the same template.
const Prefab* BuildGlassPrefab();
const Prefab* BuildWoodPrefab();
const Prefab* BuildEffectFargPrefab();

}  // namespace game

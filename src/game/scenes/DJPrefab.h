#pragma once
// The power-up pad template "Quillmar/Prefab/DJ": a flat trigger volume lying on the
// field, a background and a highlight image, the "x2" and "BIG" icons, and its removal
// effect template.
#include "game/Engine.h"

namespace game {

// Registers the pad template (and its removal effect) on first call; later calls return
// the same template.
const Prefab* BuildDJPrefab();

}  // namespace game

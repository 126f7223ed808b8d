#pragma once
// The game's two scenes: the start-up scene and the game scene "QuillmarScene".
#include "game/core/SceneNames.h"

namespace game {

// Registers both scene builders with the scene manager (idempotent).
void RegisterScenes();

void BuildStartupScene();
void BuildQuillmarScene();

}  // namespace game

#pragma once
// The game's two scenes: the start-up scene and the game scene "QuillmarScene".
namespace game {

inline constexpr const char* kStartupScene = "Loading";
inline constexpr const char* kGameScene = "QuillmarScene";

// Registers both scene builders with the scene manager (idempotent).
void RegisterScenes();

void BuildStartupScene();
void BuildQuillmarScene();

}  // namespace game

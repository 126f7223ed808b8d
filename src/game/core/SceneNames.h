#pragma once
// The names of the game's two scenes: the builders register them, the screens load them.
namespace game {

inline constexpr const char* kStartupScene = "Loading";
inline constexpr const char* kGameScene = "QuillmarScene";

}  // namespace game

#pragma once
// Builders of the game scene's screens. Each fills the screen switcher's (hidden,
// full-screen) panel object it is given.
#include "game/Engine.h"

namespace game {

// The main menu with its trophy panel, upgrades, big-unit button, start, shop, settings,
// more games and the name field.
void BuildMenuStar(GameObject* panel);
// A trophy-rank panel laid out as UIGameStart::SetTrophyData expects, centred `at`.
GameObject* BuildTrophyPanel(GameObject* parent, const Vector2& at, const Vector2& size);
// The matching screen, which stays as the match display, with the tutorial layer.
void BuildMenuReady(GameObject* panel);
// The result screen.
void BuildMenuResult(GameObject* panel, GameObject* uiSlider);
// The coin that flies into the gold counter on the result screen.
const Prefab* BuildEffectGoldPrefab();

}  // namespace game

#pragma once
// The shop, settings and about panels of the game scene. The panel objects themselves
// belong to the screen switcher (empty, hidden, stretched over the screen); these fill
// them. Texts are in Chinese when `chinese`, else in English.
#include "game/Engine.h"

namespace game {

class UIShop;
class UISetting;

// The skin shop: header with gold and close, the preview window with the turning unit
// (its stage and camera are built in the field, away from everything), the trophies,
// the video-gold button and the board of three pages of nine cells with their arrows.
UIShop* BuildShopPanel(GameObject* panel, bool chinese);

// The settings panel over a dimmed menu: the two switches, four small buttons, close,
// and the invisible tap area on the title that opens the about panel.
UISetting* BuildSettingPanel(GameObject* panel, bool chinese);

// The about panel template (one per language), created by the tap area's ninth tap.
const Prefab* BuildAboutPrefab(bool chinese);

}  // namespace game

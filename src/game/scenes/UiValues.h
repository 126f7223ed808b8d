#pragma once
// The screens' scene values: limits, colours and the places of things that code moves.
#include "game/Engine.h"

namespace game::scene {

// The player's name is drawn on plates: at most this many characters.
inline constexpr int kNameCharacterLimit = 12;

// The screens draw at order 10 over the field's touch surface (order 0); parts of a
// screen that must lie under the rest of it (the result's dimmed field and sun rays)
// take their own canvases just below.
inline constexpr int kOrderUnderPanels = 8;

// The banner strip along the bottom of the screen: the screens' controls keep above it.
inline constexpr float kBannerHeight = 150;

// Text colours on light cards and plates.
inline const Color kInk{0.12f, 0.14f, 0.28f, 1};
inline const Color kGoldText{1.0f, 0.88f, 0.35f, 1};
inline const Color kMuted{0.55f, 0.58f, 0.68f, 1};

// The places (relative to the screen centre, 1080 x 1920 layout) of the match display.
inline const Vector2 kHudAt{0, 845};                   // the bar holder, top of the screen
inline const Vector2 kPairingMyPlateAt{-250, -370};    // the player's plate while pairing
inline const Vector2 kPairingThenPlateAt{250, 370};    // the opponent's plate while pairing
inline const Vector2 kHudMyPlateAt{-390, 738};         // the plates once the match runs
inline const Vector2 kHudThenPlateAt{390, 738};
// The tutorial hand rests where the first lesson's die lands on screen; the mask leaves
// the player's tower and that landing spot clear.
inline const Vector2 kHelpHandAt{0, -250};
inline const Vector2 kHelpWindowMin{-400, -640};
inline const Vector2 kHelpWindowMax{400, -20};

}  // namespace game::scene

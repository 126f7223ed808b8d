#pragma once
// The screens' scene values: limits, colours and the places of things that code moves.
#include "game/Engine.h"

namespace game::scene {

// The player's name is drawn on plates: at most this many characters.
inline constexpr int kNameCharacterLimit = 12;

// Draw order of the screens over the field's touch surface (order 0).
inline constexpr int kOrderReady = 5;
inline constexpr int kOrderMenu = 10;
inline constexpr int kOrderResult = 20;

// Text colours on light cards and plates.
inline const Color kInk{0.12f, 0.14f, 0.28f, 1};
inline const Color kGoldText{1.0f, 0.88f, 0.35f, 1};
inline const Color kMuted{0.55f, 0.58f, 0.68f, 1};

// The places (relative to the screen centre, 1080 x 1920 layout) of the match display.
inline const Vector2 kHudAt{0, 800};                   // the bar holder, top of the screen
inline const Vector2 kPairingMyPlateAt{-180, -250};    // the player's plate while pairing
inline const Vector2 kPairingThenPlateAt{180, 250};    // the opponent's plate while pairing
inline const Vector2 kHudMyPlateAt{-300, 690};         // the plates once the match runs
inline const Vector2 kHudThenPlateAt{300, 690};

}  // namespace game::scene

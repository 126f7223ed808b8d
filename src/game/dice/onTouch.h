#pragma once
// The touch surface over the field: a press takes the player's active die, dragging
// aims it (25 screen pixels to one field unit, screen right toward +x, screen up toward
// the opponent), lifting the finger lets it go. Ignored while paused and during the
// tutorial, where the assist player throws.
#include "engine/ui/EventSystem.h"
#include "game/Engine.h"

namespace game {

class DicePlayer;

class onTouch : public Behaviour,
                public engine::IPointerDownHandler,
                public engine::IDragHandler,
                public engine::IPointerUpHandler {
public:
    static constexpr float kPixelsPerUnit = 25.0f;

    Vector2 _firstTouch{0, 0};     // where the finger went down
    Vector2 _secondTouch{0, 0};    // where the finger is now
    Vector3 _starPosition{0, 0, 0};  // the die's position when the finger went down
    bool isKeyDown = false;        // a press is in progress
    Ref<DicePlayer> myPlayer;      // the die this control addresses

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    // The aim point for a finger at `position`, relative to the press.
    Vector3 AimPoint(const Vector2& position) const;
};

}  // namespace game

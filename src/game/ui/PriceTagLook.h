#pragma once
// The look of an upgrade card's price against the gold: while the gold is short the card
// greys and its price turns red, so the player sees before pressing that the upgrade
// cannot be paid (the press still runs the video and then the check, as always).
#include "game/Engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PriceTagLook : public Behaviour {
public:
    static constexpr Color kShortCard{0.6f, 0.6f, 0.64f, 1};
    static constexpr Color kShortPrice{1, 0.36f, 0.3f, 1};

    engine::Image* card = nullptr;
    engine::Text* priceText = nullptr;
    Color cardColour = Color::White();  // the colours the card has while the gold covers it
    Color priceColour = Color::White();
    int price = 0;                      // 0: nothing to pay (free, or the last level)

    bool canPay() const;
    void Update() override;
};

}  // namespace game

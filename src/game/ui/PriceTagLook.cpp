/*
 * Polls the saved gold each frame, so spending or earning recolours the card without any
 * notification.
 */
#include "game/ui/PriceTagLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/OnceData.h"

namespace game {

// Gold equal to the price suffices.
bool PriceTagLook::canPay() const { return price <= 0 || OnceData::Instance()->_SaveData.mGold >= price; }

void PriceTagLook::Update() {
    const bool ok = canPay();
    if (card) card->color = ok ? cardColour : kShortCard;
    if (priceText) priceText->color = ok ? priceColour : kShortPrice;
}

}  // namespace game

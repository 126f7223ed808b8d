/*
 * Turns one JSON object into a shop row through the JsonField readers; the price bounds are
 * symmetric because zero and negative prices are legal values too.
 */
#include "game/data/ShopDate.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

ShopDate ShopDate::FromJson(const nlohmann::json& row) {
    ShopDate s;
    s.ShopName = JsonField::RequiredString(row, "ShopName", 0, kMaxNameChars);
    s.Type = JsonField::RequiredInt(row, "Type");  // carried, not read: any integer
    s.Trophy = JsonField::RequiredInt(row, "Trophy", 0, kMaxTrophy);
    s.StoreMoney = JsonField::RequiredInt(row, "StoreMoney", -kMaxPrice, kMaxPrice);
    return s;
}

}  // namespace game

#include "game/data/ShopDate.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

ShopDate ShopDate::FromJson(const nlohmann::json& row) {
    ShopDate s;
    s.ShopName = JsonField::RequiredString(row, "ShopName");
    s.Type = JsonField::RequiredInt(row, "Type");
    s.Trophy = JsonField::RequiredInt(row, "Trophy");
    s.StoreMoney = JsonField::RequiredInt(row, "StoreMoney");
    return s;
}

}  // namespace game

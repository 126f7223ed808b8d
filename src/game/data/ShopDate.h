#pragma once
// One row of the shop table; the row index is the skin id.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {

struct ShopDate {
    std::string ShopName;  // item name; carried, not read
    int Type = 0;          // carried, not read
    int Trophy = 0;        // trophies that unlock the skin
    int StoreMoney = 0;    // gold price; below 1 the skin counts as owned without purchase

    // Reads one table row; throws std::runtime_error naming a missing or wrong-typed field.
    static ShopDate FromJson(const nlohmann::json& row);
};

}  // namespace game

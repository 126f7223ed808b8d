#pragma once
// One row of the shop table; the row index is the skin id.
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <string>

namespace game {

struct ShopDate {
    std::string ShopName;  // item name; carried, not read
    int Type = 0;          // carried, not read
    int Trophy = 0;        // trophies that unlock the skin
    int StoreMoney = 0;    // gold price; below 1 the skin counts as owned without purchase

    // What a row may hold, checked when the table loads.
    static constexpr int kMaxTrophy = 10000000;
    static constexpr int kMaxPrice = 1000000000;  // prices from -kMaxPrice to kMaxPrice
    static constexpr size_t kMaxNameChars = 64;

    // Reads one table row; throws std::runtime_error naming a missing, wrong-typed or
    // out-of-range field.
    static ShopDate FromJson(const nlohmann::json& row);
};

}  // namespace game

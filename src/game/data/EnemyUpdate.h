#pragma once
// One row of the upgrade table. Row k is upgrade level k: the army size and unit power
// that level gives, and the gold price of the step from level k to k + 1. Both upgrades
// (army size and unit power) index the same rows; the last row is the top level.
#include <nlohmann/json_fwd.hpp>

namespace game {

struct EnemyUpdate {
    int Grade = 0;      // grade number of the row; carried, not read
    int Number = 0;     // units the player's side starts a match with at this army-size level
    int Nmoney = 0;     // price of the next army-size step; 0 or less: not sold for gold
    float Power = 0;    // unit power at this unit-power level
    int Pmoney = 0;     // price of the next unit-power step; 0 or less as for Nmoney

    // What a row may hold, checked when the table loads: room for any design, yet a
    // match always ends (no power of 0 leaves the wall standing still) and the units of
    // a match stay few enough to fit in memory.
    static constexpr int kMaxNumber = 500;
    // Doubles, as the table's numbers are read: the float nearest 0.1 lies above 0.1,
    // and a bound as a float would refuse the very "0.1" its message names.
    static constexpr double kMinPower = 0.1;
    static constexpr double kMaxPower = 1000.0;
    static constexpr int kMaxPrice = 1000000000;  // prices from -kMaxPrice to kMaxPrice

    // Reads one table row; throws std::runtime_error naming a missing, wrong-typed or
    // out-of-range field.
    static EnemyUpdate FromJson(const nlohmann::json& row);
};

}  // namespace game

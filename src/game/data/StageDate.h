#pragma once
// One row of the stage table: a trophy rank. Rows stand in ascending order of `number`;
// the row index is the trophy level the main menu works out from the player's trophies.
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <string>

namespace game {

struct StageDate {
    std::string name;     // display name of the rank
    std::string picture;  // rank picture, under "Quillmar/ScenesUI/UI/picture/"
    int number = 0;       // trophies needed to reach the rank
    std::string ainumber; // opponent's army size at match start, "lo-hi", both included
    int ainumberLo = 0;   // ainumber's two ends, read once when the row loads
    int ainumberHi = 0;
    int difficulty = 0;   // difficulty index of the opponent AI
    int obstacle = 0;     // index of the obstacle layout; negative: no obstacles
    int buff = 0;         // seconds between power-up pads; 0 or less: no pads

    // What a row may hold, checked when the table loads: an opponent army no larger
    // than the upgrade table's, a pad at most every second, a picture name that stays
    // inside the picture folder.
    static constexpr int kMaxTrophy = 10000000;
    static constexpr int kMaxArmy = 500;
    static constexpr int kMaxIndex = 100;  // difficulty 0..100, obstacle -100..100
    static constexpr int kMaxBuff = 3600;  // buff -kMaxBuff..kMaxBuff seconds
    static constexpr size_t kMaxNameChars = 64;

    // Reads one table row; throws std::runtime_error naming a missing, wrong-typed or
    // out-of-range field, or an `ainumber` that ParseAiNumber refuses.
    static StageDate FromJson(const nlohmann::json& row);

    // Splits "lo-hi": two non-negative decimal integers joined by one "-", lo not above
    // hi, nothing else (no spaces, no signs). False for anything else; lo and hi are only
    // written on success.
    static bool ParseAiNumber(const std::string& text, int& lo, int& hi);
};

}  // namespace game

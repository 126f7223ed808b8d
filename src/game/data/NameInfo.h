#pragma once
// One row of the opponent name table: the same name in both languages.
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <string>

namespace game {

struct NameInfo {
    int id = 0;            // carried, not read
    std::string chinese;   // shown when the game runs in Chinese
    std::string english;   // shown otherwise

    // A name fits the matching screen's name line.
    static constexpr size_t kMaxNameChars = 32;

    // Reads one table row; throws std::runtime_error naming a missing, wrong-typed,
    // empty or overlong field.
    static NameInfo FromJson(const nlohmann::json& row);
};

}  // namespace game

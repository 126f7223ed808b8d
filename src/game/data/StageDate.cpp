#include "game/data/StageDate.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/JsonField.h"

namespace game {

namespace {

bool ParseCount(const std::string& text, size_t begin, size_t end, int& out) {
    if (begin >= end) return false;
    for (size_t i = begin; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, out);
    return ec == std::errc() && ptr == text.data() + end;
}

}  // namespace

bool StageDate::ParseAiNumber(const std::string& text, int& lo, int& hi) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    int a = 0, b = 0;
    if (!ParseCount(text, 0, dash, a) || !ParseCount(text, dash + 1, text.size(), b)) return false;
    if (a > b) return false;
    lo = a;
    hi = b;
    return true;
}

StageDate StageDate::FromJson(const nlohmann::json& row) {
    StageDate s;
    s.name = JsonField::RequiredString(row, "name");
    s.picture = JsonField::RequiredString(row, "picture");
    s.number = JsonField::RequiredInt(row, "number");
    s.ainumber = JsonField::RequiredString(row, "ainumber");
    if (!ParseAiNumber(s.ainumber, s.ainumberLo, s.ainumberHi))
        throw std::runtime_error("field \"ainumber\" is \"" + s.ainumber +
                                 "\", not two integers joined by \"-\" with the lower one first");
    s.difficulty = JsonField::RequiredInt(row, "difficulty");
    s.obstacle = JsonField::RequiredInt(row, "obstacle");
    s.buff = JsonField::RequiredInt(row, "buff");
    return s;
}

}  // namespace game

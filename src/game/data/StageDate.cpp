/*
 * Turns one JSON object into a stage row, field by field, and throws at the first field that
 * breaks its limits, so a caller gets a complete row or none. Two strings are checked again once
 * JsonField has read them: the picture name against a list of allowed characters, the army range
 * by splitting it into two integers.
 */
#include "game/data/StageDate.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/JsonField.h"

namespace game {

namespace {

bool ParseCount(const std::string& text, size_t begin, size_t end, int& out) {
    if (begin >= end) return false;
    // std::from_chars accepts a leading minus, so the digits are checked first: "3--5" leaves "-5"
    // as its second half, which is refused here.
    for (size_t i = begin; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // Digits alone can still overflow an int: for "99999999999" from_chars reports an error and
    // the count is refused.
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, out);
    return ec == std::errc() && ptr == text.data() + end;
}

// The picture is loaded by a name built from this one: no folder separators, no "..".
bool IsPictureName(const std::string& name) {
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return !name.empty();
}

}  // namespace

bool StageDate::ParseAiNumber(const std::string& text, int& lo, int& hi) {
    // The first dash splits the text, so "-3-5" has an empty left half and ParseCount refuses it.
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
    s.name = JsonField::RequiredString(row, "name", 1, kMaxNameChars);
    s.picture = JsonField::RequiredString(row, "picture", 1, kMaxNameChars);
    if (!IsPictureName(s.picture))
        throw std::runtime_error("field \"picture\" is \"" + s.picture +
                                 "\"; a picture name holds only letters, digits, '_' and '-'");
    s.number = JsonField::RequiredInt(row, "number", 0, kMaxTrophy);
    s.ainumber = JsonField::RequiredString(row, "ainumber");
    if (!ParseAiNumber(s.ainumber, s.ainumberLo, s.ainumberHi))
        throw std::runtime_error("field \"ainumber\" is \"" + s.ainumber +
                                 "\", not two integers joined by \"-\" with the lower one first");
    // Parsing has ensured 0 <= lo <= hi, so checking the upper end covers both: "400-501" fails
    // here.
    if (s.ainumberHi > kMaxArmy)
        throw std::runtime_error("field \"ainumber\" is \"" + s.ainumber + "\", outside the allowed range 0 to " +
                                 std::to_string(kMaxArmy));
    s.difficulty = JsonField::RequiredInt(row, "difficulty", 0, kMaxIndex);
    s.obstacle = JsonField::RequiredInt(row, "obstacle", -kMaxIndex, kMaxIndex);
    s.buff = JsonField::RequiredInt(row, "buff", -kMaxBuff, kMaxBuff);
    return s;
}

}  // namespace game

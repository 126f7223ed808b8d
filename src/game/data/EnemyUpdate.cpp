/*
 * Builds one upgrade row from JSON, field by field; the first bad field throws, so no half-filled
 * row is returned.
 */
#include "game/data/EnemyUpdate.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

EnemyUpdate EnemyUpdate::FromJson(const nlohmann::json& row) {
    EnemyUpdate e;
    // Unlike the fields below, any 32-bit integer is accepted.
    e.Grade = JsonField::RequiredInt(row, "Grade");
    e.Number = JsonField::RequiredInt(row, "Number", 0, kMaxNumber);
    e.Nmoney = JsonField::RequiredInt(row, "Nmoney", -kMaxPrice, kMaxPrice);
    e.Power = JsonField::RequiredFloat(row, "Power", kMinPower, kMaxPower);
    e.Pmoney = JsonField::RequiredInt(row, "Pmoney", -kMaxPrice, kMaxPrice);
    return e;
}

}  // namespace game

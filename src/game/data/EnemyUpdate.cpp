#include "game/data/EnemyUpdate.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

EnemyUpdate EnemyUpdate::FromJson(const nlohmann::json& row) {
    EnemyUpdate e;
    e.Grade = JsonField::RequiredInt(row, "Grade");
    e.Number = JsonField::RequiredInt(row, "Number");
    e.Nmoney = JsonField::RequiredInt(row, "Nmoney");
    e.Power = JsonField::RequiredFloat(row, "Power");
    e.Pmoney = JsonField::RequiredInt(row, "Pmoney");
    return e;
}

}  // namespace game

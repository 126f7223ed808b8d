#include "game/data/NameInfo.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

NameInfo NameInfo::FromJson(const nlohmann::json& row) {
    NameInfo n;
    n.id = JsonField::RequiredInt(row, "id");
    n.chinese = JsonField::RequiredString(row, "chinese");
    n.english = JsonField::RequiredString(row, "english");
    return n;
}

}  // namespace game

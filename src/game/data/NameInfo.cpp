/*
 * Builds one opponent name row from JSON; the first field that fails throws, so no partly read row
 * comes back.
 */
#include "game/data/NameInfo.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

NameInfo NameInfo::FromJson(const nlohmann::json& row) {
    NameInfo n;
    n.id = JsonField::RequiredInt(row, "id");  // carried, not read: any integer
    n.chinese = JsonField::RequiredString(row, "chinese", 1, kMaxNameChars);
    n.english = JsonField::RequiredString(row, "english", 1, kMaxNameChars);
    return n;
}

}  // namespace game

#pragma once
// Typed reads of one field of a JSON object, shared by the save record and the tables.
//
// The Required* reads throw std::runtime_error when the field is absent or has the wrong
// type; the Read* reads leave `out` alone and return false when the field is absent, and
// throw for a wrong type. The messages name the field and what was found
// ("lacks field \"Number\"", "field \"Number\" has the wrong type: expected a 32-bit
// integer, found string") so a caller only adds where the object sits.
//
// A 32-bit integer field takes any JSON number with a whole value inside the int range,
// so 30 and 30.0 read alike; 2.5 or 3000000000 are refused.
//
// The ranged reads also refuse a value outside [lo, hi], naming the value as written and
// the range ("field \"Number\" is 100000, outside the allowed range 0 to 500"); a bound a
// message names is itself allowed. Strings are measured in characters (code points), not
// bytes.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {

class JsonField {
public:
    static int RequiredInt(const nlohmann::json& object, const char* key);
    static float RequiredFloat(const nlohmann::json& object, const char* key);
    static std::string RequiredString(const nlohmann::json& object, const char* key);
    static int RequiredInt(const nlohmann::json& object, const char* key, int lo, int hi);
    static float RequiredFloat(const nlohmann::json& object, const char* key, double lo, double hi);
    static std::string RequiredString(const nlohmann::json& object, const char* key, size_t minChars,
                                      size_t maxChars);

    static bool ReadInt(const nlohmann::json& object, const char* key, int& out);
    static bool ReadDouble(const nlohmann::json& object, const char* key, double& out);
    static bool ReadString(const nlohmann::json& object, const char* key, std::string& out);

    // `value` as a 32-bit integer; throws naming `what` (e.g. "field \"ArrShopEnemy\" item 4").
    static int ToInt(const nlohmann::json& value, const std::string& what);
    // The JSON type of `value` for a message: "string", "array", "null", "number 2.5", ...
    static std::string TypeName(const nlohmann::json& value);
};

}  // namespace game

/*
 * Reads typed fields out of parsed JSON objects and turns any fault into a std::runtime_error
 * whose text names the field. Required reads look the key up through one helper that throws when
 * it is absent, while optional reads report absence with false. Both kinds share the same integer
 * and number conversions, so a value is judged alike either way. Ranged overloads convert first
 * and then test inclusive bounds. No state is kept between calls.
 */
#include "game/data/JsonField.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/Utf8.h"

namespace game {

namespace {

std::string Quoted(const char* key) { return std::string("field \"") + key + "\""; }

// The result refers into `object` and is valid only as long as that lives. A value that is not a
// JSON object finds nothing, so it is reported as lacking the field.
const nlohmann::json& Need(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("lacks field \"") + key + "\"");
    return *it;
}

// For 2.5 under key "Grade" the text ends "expected a 32-bit integer, found number 2.5".
[[noreturn]] void WrongType(const std::string& what, const char* expected, const nlohmann::json& value) {
    throw std::runtime_error(what + " has the wrong type: expected " + expected + ", found " +
                             JsonField::TypeName(value));
}

double ToDouble(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) WrongType(what, "a number", value);
    return value.get<double>();
}

// The shortest text that reads back as `v`, so the bound a message names is the bound.
template <class N>
std::string Show(N v) {
    // 64 characters hold any int or shortest-form double; to_string is only the fallback.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

template <class N>
[[noreturn]] void OutOfRange(const char* key, const std::string& found, N lo, N hi) {
    throw std::runtime_error(Quoted(key) + " is " + found + ", outside the allowed range " + Show(lo) + " to " +
                             Show(hi));
}

}  // namespace

std::string JsonField::TypeName(const nlohmann::json& value) {
    // Numbers are shown with their value: "number 2.5" says more than "number".
    if (value.is_number()) return "number " + value.dump();
    return value.type_name();
}

// Accepts a number by value, not by spelling: 3.0 gives 3. A fraction such as 2.5 is a type fault,
// while a whole number that does not fit, such as 3000000000, is a range fault.
int JsonField::ToInt(const nlohmann::json& value, const std::string& what) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    if (!value.is_number()) WrongType(what, "a 32-bit integer", value);
    bool whole = true;
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 read as int64_t would wrap to -1 and pass.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(hi)) return static_cast<int>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        if (v >= lo && v <= hi) return static_cast<int>(v);
    } else {
        double d = value.get<double>();
        // NaN and infinity count as not whole, so they end as type faults.
        whole = std::isfinite(d) && d == std::floor(d);
        if (whole && d >= lo && d <= hi) return static_cast<int>(d);
    }
    if (!whole) WrongType(what, "a 32-bit integer", value);
    throw std::runtime_error(what + " is out of range for a 32-bit integer: found " + value.dump());
}

int JsonField::RequiredInt(const nlohmann::json& object, const char* key) {
    return ToInt(Need(object, key), Quoted(key));
}

float JsonField::RequiredFloat(const nlohmann::json& object, const char* key) {
    return static_cast<float>(ToDouble(Need(object, key), Quoted(key)));
}

std::string JsonField::RequiredString(const nlohmann::json& object, const char* key) {
    const nlohmann::json& v = Need(object, key);
    if (!v.is_string()) WrongType(Quoted(key), "a string", v);
    return v.get<std::string>();
}

int JsonField::RequiredInt(const nlohmann::json& object, const char* key, int lo, int hi) {
    const int v = RequiredInt(object, key);
    if (v < lo || v > hi) OutOfRange(key, std::to_string(v), lo, hi);
    return v;
}

float JsonField::RequiredFloat(const nlohmann::json& object, const char* key, double lo, double hi) {
    // Checked as a double, so 1e300 is refused rather than read as float infinity. The
    // value is shown as the table writes it: 0.09999999 must not read as "0.1".
    const nlohmann::json& value = Need(object, key);
    const double v = ToDouble(value, Quoted(key));
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(v >= lo && v <= hi)) OutOfRange(key, value.dump(), lo, hi);
    return static_cast<float>(v);
}

std::string JsonField::RequiredString(const nlohmann::json& object, const char* key, size_t minChars,
                                      size_t maxChars) {
    std::string v = RequiredString(object, key);
    // The limits apply to this count, not to v.size(), which counts bytes.
    const size_t n = engine::Utf8Length(v);
    if (n < minChars || n > maxChars)
        throw std::runtime_error(Quoted(key) + " has " + std::to_string(n) + " characters; it needs " +
                                 std::to_string(minChars) + " to " + std::to_string(maxChars));
    return v;
}

// An absent key leaves `out` untouched, so a default set beforehand survives. A key that is
// present but null still throws, and `out` is assigned only once the conversion has succeeded.
bool JsonField::ReadInt(const nlohmann::json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    out = ToInt(*it, Quoted(key));
    return true;
}

bool JsonField::ReadDouble(const nlohmann::json& object, const char* key, double& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    out = ToDouble(*it, Quoted(key));
    return true;
}

bool JsonField::ReadString(const nlohmann::json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    // Checked before the read so that the error names the field.
    if (!it->is_string()) WrongType(Quoted(key), "a string", *it);
    out = it->get<std::string>();
    return true;
}

}  // namespace game

/*
 * Parses a table's text into a JSON array, then hands each element to the row type's FromJson and
 * collects the results in table order. The first fault ends the read with a ConfigError, so no
 * partial table is returned. When parsing itself fails, the same text is parsed a second time with
 * an event handler that tracks open arrays and objects, which turns the fault into a row and, for
 * oversized numbers, a field.
 */
#include "game/data/TableReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "game/data/ConfigError.h"
#include "game/data/EnemyUpdate.h"
#include "game/data/JsonField.h"
#include "game/data/NameInfo.h"
#include "game/data/ShopDate.h"
#include "game/data/StageDate.h"

namespace game {

namespace {

using json = nlohmann::json;

// Walks a text that failed to parse once more, event by event, to say which row and
// field the parser stopped in; the parser's own message gives only a byte offset.
class FaultLocator {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        // Counted before the push, while the enclosing array is still on top; after it, the new
        // object would be on top and the row would go uncounted.
        Value();
        stack_.push_back({false, 0, {}});
        return true;
    }
    bool key(json::string_t& k) {
        stack_.back().key = k;
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Value();
        stack_.push_back({true, 0, {}});
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) {
        token_ = token;
        // The top level is the array of rows; a fault inside it sits in the row being read.
        if (!stack_.empty() && stack_[0].array) {
            // With only the outer array open, the count is the index of the next row: 2 after two
            // whole rows. Inside a row the count already includes it, so in the second row 2 - 1
            // gives 1.
            row_ = stack_.size() == 1 ? stack_[0].count : stack_[0].count - 1;
            // The second frame is the row itself, so a fault deep in a nested value is still
            // placed in the row's own field.
            if (stack_.size() >= 2 && !stack_[1].array && !stack_[1].key.empty()) field_ = stack_[1].key;
        }
        return false;
    }

    std::optional<size_t> row_;
    std::optional<std::string> field_;
    std::string token_;

private:
    struct Frame {
        bool array;
        size_t count;
        std::string key;
    };
    // Counts a value as it starts, not as it ends; values in an object change no count.
    bool Value() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().count;
        return true;
    }
    std::vector<Frame> stack_;
};

std::string RowName(size_t row) { return "row " + std::to_string(row); }

// "at line 2, column 3: syntax error while parsing ..." out of the parser's message.
std::string WhereParseFailed(const json::parse_error& e) {
    const std::string what = e.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) return what.substr(at);
    return "at byte " + std::to_string(e.byte) + ": " + what;
}

json ParseRows(const std::string& resource, const std::string& text) {
    // parse_error derives from json::exception, so its handler has to come first, or syntax errors
    // would be reported as oversized numbers.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        FaultLocator where;
        json::sax_parse(text, &where);
        std::string fault = "not valid JSON " + WhereParseFailed(e);
        // The field is left out because the last key may belong to a value already read: in {"a":1
        // "b":2} the parser stops at "b" while the key is still "a".
        if (where.row_) fault += " (" + RowName(*where.row_) + ")";
        throw ConfigError(resource, fault);
    } catch (const json::exception& e) {
        // A number beyond what a double holds (1e999): the parser gives up without a
        // position, so the walk above finds it.
        FaultLocator where;
        json::sax_parse(text, &where);
        std::string place;
        if (where.row_) place = RowName(*where.row_) + " ";
        if (where.field_) place += "field \"" + *where.field_ + "\" ";
        const std::string what = where.token_.empty() ? std::string(e.what()) : where.token_;
        throw ConfigError(resource, place + "holds " + what + ", a number too large to read");
    }
}

}  // namespace

template <class T>
std::vector<T> TableReader::Read(const std::string& resource, const std::string& text) {
    const json rows = ParseRows(resource, text);
    if (!rows.is_array()) throw ConfigError(resource, "not a JSON array of rows but " + JsonField::TypeName(rows));
    std::vector<T> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_object())
            throw ConfigError(resource, RowName(i) + " is not an object but " + JsonField::TypeName(rows[i]));
        // FromJson knows the field but neither the row nor the table, so both are added here.
        try {
            out.push_back(T::FromJson(rows[i]));
        } catch (const std::runtime_error& e) {
            throw ConfigError(resource, RowName(i) + " " + e.what());
        }
    }
    return out;
}

// The template's body is visible only in this source file, so a new row type needs its own line
// here, or callers elsewhere fail to link.
template std::vector<EnemyUpdate> TableReader::Read<EnemyUpdate>(const std::string&, const std::string&);
template std::vector<StageDate> TableReader::Read<StageDate>(const std::string&, const std::string&);
template std::vector<ShopDate> TableReader::Read<ShopDate>(const std::string&, const std::string&);
template std::vector<NameInfo> TableReader::Read<NameInfo>(const std::string&, const std::string&);

}  // namespace game

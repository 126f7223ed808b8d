#include "game/data/ReqData.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/Utf8.h"
#include "game/data/JsonField.h"

namespace game {

namespace {

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string ParserMessage(const nlohmann::json::exception& e) {
    std::string what = e.what();
    const size_t end = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) what = what.substr(end + 2);
    return what;
}

// A JsonField message with the field's name unquoted: `field "mGold" has the wrong type:
// ...` reads `mGold has the wrong type: ...`.
std::string Unquoted(const std::string& message) {
    const std::string head = "field \"";
    if (message.rfind(head, 0) != 0) return message;
    const size_t close = message.find('"', head.size());
    if (close == std::string::npos) return message;
    return message.substr(head.size(), close - head.size()) + message.substr(close + 1);
}

// What a value the JSON reader refuses as a whole text stands for: a number beyond a
// double (1e999) or a NaN or infinity written by hand or by another tool. Such a value
// costs its own field only: FindUnreadableNumbers swaps each for null and names the field
// it stood in ("mTrophy", or "ArrShopEnemy item 4" inside the skin array).
struct UnreadableNumbers {
    std::string text;                          // the text with each such value as null
    std::map<std::string, std::string> found;  // the field -> the value as written
};

bool IsNumberChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
}

// True for a token no double can hold: a well-formed number that overflows, or a
// spelled-out NaN or infinity (any case, with or without a sign).
bool IsUnreadableNumber(const std::string& token) {
    std::string word = token;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (word == "nan" || word == "inf" || word == "infinity") return true;
    if (token.empty() || !(token[0] == '-' || std::isdigit(static_cast<unsigned char>(token[0])))) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && std::isinf(v);
}

UnreadableNumbers FindUnreadableNumbers(const std::string& text) {
    struct Frame {
        bool array;
        size_t index = 0;
        bool expectKey = true;  // in an object: the next string is a key
        std::string key;
    };
    UnreadableNumbers out;
    std::vector<Frame> stack;
    std::string topKey;  // the record's field being read
    size_t i = 0;
    auto valueSeen = [&] {
        if (!stack.empty() && !stack.back().array) stack.back().expectKey = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            if (!stack.empty() && !stack.back().array && stack.back().expectKey) {
                stack.back().key = text.substr(i + 1, std::min(j, text.size()) - i - 1);
                if (stack.size() == 1) topKey = stack.back().key;
            }
            out.text.append(text, i, std::min(j + 1, text.size()) - i);
            i = j + 1;
            continue;
        }
        if (c == '{' || c == '[') {
            stack.push_back(Frame{c == '[', 0, true, {}});
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            valueSeen();
        } else if (c == ',') {
            if (!stack.empty()) {
                if (stack.back().array) ++stack.back().index;
                else stack.back().expectKey = true;
            }
        } else if (c == ':') {
            valueSeen();
        } else if (IsNumberChar(c)) {
            size_t j = i;
            while (j < text.size() && IsNumberChar(text[j])) ++j;
            const std::string token = text.substr(i, j - i);
            if (IsUnreadableNumber(token) && !stack.empty()) {
                std::string field = topKey;
                // The skin array's slots are read one by one, so a bad slot costs that slot.
                if (stack.size() == 2 && stack.back().array) field += " item " + std::to_string(stack.back().index);
                out.found.emplace(field, token);
                out.text += "null";
            } else {
                out.text += token;
            }
            i = j;
            continue;
        }
        out.text += c;
        ++i;
    }
    return out;
}

}  // namespace

ReqData ReqData::FirstRun() {
    ReqData r;
    r.mGold = 0;
    r.mTrophy = 0;
    r.myPlayerName = "Player";
    r.ArrShopEnemy[0] = 3;  // the first skin, free, in use
    return r;
}

std::string ReqData::ToJson() const {
    nlohmann::ordered_json j;
    j["mGold"] = mGold;
    j["mTrophy"] = mTrophy;
    j["myPlayerName"] = myPlayerName;
    j["ArrShopEnemy"] = ArrShopEnemy;
    j["myStarNumLv"] = myStarNumLv;
    j["myStarPowerLv"] = myStarPowerLv;
    j["Level"] = Level;
    j["mPowerWave"] = mPowerWave;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ReqData ReqData::Salvage(const std::string& text, std::vector<std::string>* replaced) {
    // The JSON reader refuses a whole text for one broken byte sequence, and the only
    // text a player types is the name: the bytes are mended first, and the name is then
    // judged on its own below.
    const std::string mended = engine::Utf8Encode(engine::Utf8Decode(text));
    const bool hadBadBytes = mended != text;
    nlohmann::json j;
    std::map<std::string, std::string> unreadable;  // field -> a value no double holds
    try {
        j = nlohmann::json::parse(mended);
    } catch (const nlohmann::json::exception& e) {
        // A number no double holds fails the whole text; with each such value read as
        // null the rest of the record may still be whole.
        UnreadableNumbers numbers = FindUnreadableNumbers(mended);
        if (numbers.found.empty()) throw std::runtime_error("not valid JSON (" + ParserMessage(e) + ")");
        try {
            j = nlohmann::json::parse(numbers.text);
        } catch (const nlohmann::json::exception&) {
            throw std::runtime_error("not valid JSON (" + ParserMessage(e) + ")");
        }
        unreadable = std::move(numbers.found);
    }
    if (!j.is_object()) throw std::runtime_error("not a JSON object but " + JsonField::TypeName(j));

    ReqData r;
    const ReqData first = FirstRun();
    // `what` names the field ("mGold", "ArrShopEnemy item 4"); a field that held a
    // number no double holds says so rather than "found null".
    auto note = [&](const std::string& what, const std::string& field = "") {
        if (!replaced) return;
        if (auto it = unreadable.find(field); it != unreadable.end())
            replaced->push_back(field + " holds " + it->second + ", a number too large for a double or not a number");
        else
            replaced->push_back(what);
    };
    auto readInt = [&](const char* key, int& out, int fallback) {
        try {
            JsonField::ReadInt(j, key, out);
        } catch (const std::runtime_error& e) {
            out = fallback;
            note(Unquoted(e.what()), key);
        }
    };
    readInt("mGold", r.mGold, first.mGold);
    try {
        JsonField::ReadDouble(j, "mTrophy", r.mTrophy);
    } catch (const std::runtime_error& e) {
        r.mTrophy = first.mTrophy;
        note(Unquoted(e.what()), "mTrophy");
    }
    try {
        if (JsonField::ReadString(j, "myPlayerName", r.myPlayerName) && hadBadBytes &&
            r.myPlayerName.find("\xEF\xBF\xBD") != std::string::npos) {
            r.myPlayerName = first.myPlayerName;
            note("myPlayerName is not valid UTF-8");
        }
    } catch (const std::runtime_error& e) {
        r.myPlayerName = first.myPlayerName;
        note(Unquoted(e.what()), "myPlayerName");
    }
    if (auto it = j.find("ArrShopEnemy"); it != j.end()) {
        if (!it->is_array()) {
            r.ArrShopEnemy = first.ArrShopEnemy;
            note("ArrShopEnemy has the wrong type: expected an array, found " + JsonField::TypeName(*it),
                 "ArrShopEnemy");
        } else {
            r.ArrShopEnemy.clear();
            bool bad = false;
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string what = "ArrShopEnemy item " + std::to_string(i);
                try {
                    r.ArrShopEnemy.push_back(JsonField::ToInt((*it)[i], what));
                } catch (const std::runtime_error& e) {
                    r.ArrShopEnemy.push_back(0);
                    bad = true;
                    note(e.what(), what);
                }
            }
            // Records from a build with fewer skins: the new skins start locked.
            if (r.ArrShopEnemy.size() < static_cast<size_t>(kShopSlots)) r.ArrShopEnemy.resize(kShopSlots, 0);
            // The skin in use may have been the bad slot: the first skin stands in.
            if (bad && std::count(r.ArrShopEnemy.begin(), r.ArrShopEnemy.end(), 3) == 0) r.ArrShopEnemy[0] = 3;
        }
    }
    readInt("myStarNumLv", r.myStarNumLv, first.myStarNumLv);
    readInt("myStarPowerLv", r.myStarPowerLv, first.myStarPowerLv);
    readInt("Level", r.Level, first.Level);
    readInt("mPowerWave", r.mPowerWave, first.mPowerWave);
    return r;
}

ReqData ReqData::FromJson(const std::string& text) {
    std::vector<std::string> replaced;
    ReqData r = Salvage(text, &replaced);
    if (!replaced.empty()) throw std::runtime_error(replaced.front());
    return r;
}

}  // namespace game

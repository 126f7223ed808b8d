#include "game/data/ReqData.h"

#include <algorithm>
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
    try {
        j = nlohmann::json::parse(mended);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("not valid JSON (" + ParserMessage(e) + ")");
    }
    if (!j.is_object()) throw std::runtime_error("not a JSON object but " + JsonField::TypeName(j));

    ReqData r;
    const ReqData first = FirstRun();
    auto note = [&](const std::string& what) {
        if (replaced) replaced->push_back(what);
    };
    auto readInt = [&](const char* key, int& out, int fallback) {
        try {
            JsonField::ReadInt(j, key, out);
        } catch (const std::runtime_error& e) {
            out = fallback;
            note(Unquoted(e.what()));
        }
    };
    readInt("mGold", r.mGold, first.mGold);
    try {
        JsonField::ReadDouble(j, "mTrophy", r.mTrophy);
    } catch (const std::runtime_error& e) {
        r.mTrophy = first.mTrophy;
        note(Unquoted(e.what()));
    }
    try {
        if (JsonField::ReadString(j, "myPlayerName", r.myPlayerName) && hadBadBytes &&
            r.myPlayerName.find("\xEF\xBF\xBD") != std::string::npos) {
            r.myPlayerName = first.myPlayerName;
            note("myPlayerName is not valid UTF-8");
        }
    } catch (const std::runtime_error& e) {
        r.myPlayerName = first.myPlayerName;
        note(Unquoted(e.what()));
    }
    if (auto it = j.find("ArrShopEnemy"); it != j.end()) {
        if (!it->is_array()) {
            r.ArrShopEnemy = first.ArrShopEnemy;
            note("ArrShopEnemy has the wrong type: expected an array, found " + JsonField::TypeName(*it));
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
                    note(e.what());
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

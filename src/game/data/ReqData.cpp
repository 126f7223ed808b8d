#include "game/data/ReqData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/JsonField.h"

namespace game {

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

ReqData ReqData::FromJson(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object()) throw std::runtime_error("not a JSON object but " + JsonField::TypeName(j));

    ReqData r;
    JsonField::ReadInt(j, "mGold", r.mGold);
    JsonField::ReadDouble(j, "mTrophy", r.mTrophy);
    JsonField::ReadString(j, "myPlayerName", r.myPlayerName);
    if (auto it = j.find("ArrShopEnemy"); it != j.end()) {
        if (!it->is_array())
            throw std::runtime_error("field \"ArrShopEnemy\" has the wrong type: expected an array, found " +
                                     JsonField::TypeName(*it));
        r.ArrShopEnemy.clear();
        for (size_t i = 0; i < it->size(); ++i)
            r.ArrShopEnemy.push_back(JsonField::ToInt((*it)[i], "field \"ArrShopEnemy\" item " + std::to_string(i)));
        // Records from a build with fewer skins: the new skins start locked.
        if (r.ArrShopEnemy.size() < static_cast<size_t>(kShopSlots)) r.ArrShopEnemy.resize(kShopSlots, 0);
    }
    JsonField::ReadInt(j, "myStarNumLv", r.myStarNumLv);
    JsonField::ReadInt(j, "myStarPowerLv", r.myStarPowerLv);
    JsonField::ReadInt(j, "Level", r.Level);
    JsonField::ReadInt(j, "mPowerWave", r.mPowerWave);
    return r;
}

}  // namespace game

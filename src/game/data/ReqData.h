#pragma once
// The player's save record, stored as one JSON object under "QuillmarSave".
//
// On disk the keys are the field names in declaration order, written compactly:
//   {"mGold":0,"mTrophy":0.0,"myPlayerName":"Player","ArrShopEnemy":[3,0,...],
//    "myStarNumLv":0,"myStarPowerLv":0,"Level":0,"mPowerWave":0}
#include <string>
#include <vector>

namespace game {

struct ReqData {
    // One skin slot per row of the shop; the shop reads every one of them.
    static constexpr int kShopSlots = 27;

    int mGold = 0;
    double mTrophy = 0;         // whole and at least 0 whenever it is stored
    std::string myPlayerName;
    // Skin states by skin id: 0 locked, 1 for sale, 2 owned, 3 owned and in use.
    std::vector<int> ArrShopEnemy = std::vector<int>(kShopSlots, 0);
    int myStarNumLv = 0;        // army-size upgrade level (row of the upgrade table)
    int myStarPowerLv = 0;      // unit-power upgrade level (row of the upgrade table)
    int Level = 0;              // matches finished; 0, 1 and 2 are the tutorial matches
    int mPowerWave = 0;         // coming matches in which the opponent's power lags one level

    // Compact JSON, keys in the order above. Never throws: a name that is not valid
    // UTF-8 has its bad bytes replaced rather than losing the whole save.
    std::string ToJson() const;

    // What a new player starts with: "Player", skin 0 owned and in use, all else 0.
    static ReqData FirstRun();

    // The record stored as `text`: a fresh record overwritten by every key present, so a
    // record written before a field existed reads that field's default. A stored
    // ArrShopEnemy replaces the default array; a longer one keeps its length, a shorter
    // one is padded with 0 up to kShopSlots. Unknown keys are ignored.
    //
    // One bad field does not cost the others: a known key whose value cannot be read (a
    // wrong type, a number outside the int range, a name that is not valid UTF-8) gets
    // its first-run value instead, and `replaced` gets one entry naming it and why
    // ("mGold has the wrong type: expected a 32-bit integer, found string"). A number no
    // double holds (1e999) or a NaN or infinity costs only the field it stands in. A bad
    // skin slot reads as locked; when that leaves no skin in use, skin 0 is put in use.
    // Throws std::runtime_error saying why when the text as a whole cannot be read: not
    // JSON or not an object.
    static ReqData Salvage(const std::string& text, std::vector<std::string>* replaced);

    // As Salvage, but any replaced field throws as well: for a text that must be whole.
    static ReqData FromJson(const std::string& text);

    bool operator==(const ReqData&) const = default;
};

}  // namespace game

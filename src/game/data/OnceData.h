#pragma once
// The process-wide data object: the save record, the four configuration tables and the
// sound and vibration switches. It lives on the object "OnceData", which survives every
// scene load, so the tables are read and the save is loaded once per process; after
// that everyone reads `_SaveData` in place, changes it through the operations below (the
// game's rules for gold, trophies, upgrades, skins and the name live there) and calls
// Save() to store it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Engine.h"
#include "game/data/ConfigError.h"
#include "game/data/EnemyUpdate.h"
#include "game/data/NameInfo.h"
#include "game/data/ReqData.h"
#include "game/data/ShopDate.h"
#include "game/data/StageDate.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class OnceData : public Behaviour {
public:
    OnceData();

    // The live data object. When there is none (first use, or the last one was destroyed)
    // it takes an OnceData already among the loaded objects, inactive ones included; else
    // it adds one to the object named "OnceData", creating that object when needed. The
    // object is marked to survive scene loads.
    static OnceData* Instance();

    // The store the save record lives in. The program sets it from --save-dir before the
    // first scene; until then (or when given nullptr) a store at
    // KeyValueStore::DefaultFolder() is opened on first use.
    static void SetStore(std::shared_ptr<engine::KeyValueStore> store);
    static engine::KeyValueStore& Store();

    bool isInit = false;
    std::string SAVEADDRESS;  // "QuillmarSave"
    ReqData _SaveData;
    std::vector<EnemyUpdate> _enemyUpdates;
    std::vector<StageDate> _StageDates;
    std::vector<ShopDate> _shopDate;
    std::vector<NameInfo> _NameInfo;
    bool bIsSound = true;     // sound effects; never saved
    bool bIsVibrator = true;  // vibration requests; never saved

    // Reads the tables and then the save record. The stage table is the one of the
    // language given (the match manager passes its own): "StageDate_zh" when `chinese`,
    // else "StageDate"; the other language's is checked as well, and a fault in it is one
    // warning line. Runs once per process: a second call does
    // nothing, so the in-memory record, unsaved changes included, stays as it is.
    // Throws ConfigError, with nothing changed, when a table is missing or broken or a
    // value lies outside its range (the row types list the ranges); the program prints it
    // and exits. Throws engine::StoreError when the store cannot be read or written.
    void Init(bool chinese = true);

    // Snaps mTrophy to a whole number (halves to even: 2.5 -> 2, 3.5 -> 4), clamps
    // trophies and gold at 0, both in the live record, then stores the record under
    // SAVEADDRESS.
    void Save();

    // Loads _SaveData from the store; nothing readable is ever lost:
    // - a record with some unreadable fields keeps the others, the bad ones take their
    //   first-run values, the original is kept aside and the mended record stored;
    // - a record that is missing or cannot be read at all is restored from the backup
    //   (SAVEADDRESS + ".bak") when that can be read, and the backup stays as it is;
    // - with neither, the first-run record ("Player", skin 0 in use) is stored at once;
    // - a backup that is no file (a folder in its place) is set aside before anything else.
    // A text kept aside goes under SAVEADDRESS + ".corrupt" (".corrupt.1", ".corrupt.2",
    // ... when earlier copies exist); every repair says what it did in the log.
    void Read();

    // The stage-table row of the coming match for the record's trophies (RankRule).
    int TrophyLv() const;

    // The record's changes. None of them stores the record: the caller saves when the
    // change is complete.

    // Gold, stopping at the int limits rather than wrapping round.
    void AddGold(int amount);
    // Takes `price` when the gold covers it; false, with nothing changed, when it does not.
    bool SpendGold(int price);
    void AddTrophies(double amount);
    // One more match finished (the tutorial follows Level).
    void CountMatch();
    // One match of the power upgrade's head start (mPowerWave) used up; never below 0.
    void WearOffPowerWave();

    // The upgrade levels kept inside the upgrade table (they come from a file).
    void ClampUpgradeLevels();
    enum class Upgrade { Bought, AtTop, NoGold };
    // Buys the next level of the army-size (false) or the unit-power (true) upgrade at
    // its row's price; a power level also gives the opponent's power two matches' lag.
    Upgrade BuyUpgrade(bool power);

    // The skin in use: the last slot of the shop's 27 that holds 3, or 0 when none does
    // (a slot past the shop is never in use).
    int SkinInUse() const;
    // The shop's states for the trophies reached: a locked skin whose trophies are reached
    // goes on sale, a free skin is owned. Returns the skin in use before the change (the
    // preview wears it), or -1 when none of the shop's slots held it.
    int RefreshSkinStates();
    // Puts an owned skin (state 2 or 3) in use, and no other slot, past the shop's 27
    // too; false, with nothing changed, for a skin not owned or a slot that is not there.
    bool PutSkinInUse(int id);
    // Buys a skin on sale at its shop price and puts it in use; false, with nothing
    // changed, when it is not on sale or the gold does not cover it.
    bool BuySkin(int id);

    // The player's name; an empty one reads "Player".
    void Rename(const std::string& name);

    // The big-unit bonus was paid for while no main menu could take it (its video was
    // answered late, during a match): the next match's menu takes it.
    void OweBigUnits() { bigUnitsOwed_ = true; }
    bool TakeBigUnits() { return std::exchange(bigUnitsOwed_, false); }

    // The text of the table "Quillmar/Config/" + name; throws ConfigError when the game's
    // assets have no such table.
    std::string GetJson(const std::string& name);

private:
    static Ref<OnceData> instance;
    bool bigUnitsOwed_ = false;

    template <class T>
    std::vector<T> LoadTable(const std::string& name);
    // The first free ".corrupt" key.
    std::string FreeAsideKey();
    // Stores `text` under the first free ".corrupt" key and returns that key.
    std::string KeepAside(const std::string& text);
};

}  // namespace game

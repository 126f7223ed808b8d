#pragma once
// The process-wide data object: the save record, the four configuration tables and the
// sound and vibration switches. It lives on the object "OnceData", which survives every
// scene load, so the tables are read and the save is loaded once per process; after
// that everyone reads and changes `_SaveData` in place and calls Save() to store it.
#include <memory>
#include <string>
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

    // Reads the tables and then the save record. Both stage tables are read and checked;
    // the one kept is in the match manager's language: "StageDate_zh" when
    // GameManager::Instance->isChinese, or when there is no match manager yet, else
    // "StageDate". Runs once per process: a second call does
    // nothing, so the in-memory record, unsaved changes included, stays as it is.
    // Throws ConfigError, with nothing changed, when a table is missing or broken or a
    // value lies outside its range (the row types list the ranges); the program prints it
    // and exits. After the first successful read it starts the short-video wrapper
    // (ByteManager::Init). Throws engine::StoreError when the store cannot be read or
    // written.
    void Init();

    // Snaps mTrophy to a whole number (halves to even: 2.5 -> 2, 3.5 -> 4), clamps
    // trophies and gold at 0, both in the live record, then stores the record under
    // SAVEADDRESS.
    void Save();

    // Loads _SaveData from the store; nothing readable is ever lost:
    // - a record with some unreadable fields keeps the others, the bad ones take their
    //   first-run values, the original is kept aside and the mended record stored;
    // - a record that is missing or cannot be read at all is restored from the backup
    //   (SAVEADDRESS + ".bak") when that can be read, and the backup stays as it is;
    // - with neither, the first-run record ("Player", skin 0 in use) is stored at once.
    // A text kept aside goes under SAVEADDRESS + ".corrupt" (".corrupt.1", ".corrupt.2",
    // ... when earlier copies exist); every repair says what it did in the log.
    void Read();

    // The text of the table "Quillmar/Config/" + name; throws ConfigError when the game's
    // assets have no such table.
    std::string GetJson(const std::string& name);

private:
    static Ref<OnceData> instance;

    template <class T>
    std::vector<T> LoadTable(const std::string& name);
    // Stores `text` under the first free ".corrupt" key and returns that key.
    std::string KeepAside(const std::string& text);
};

}  // namespace game

#include "game/data/OnceData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "game/data/RankRule.h"
#include "game/data/TableReader.h"

namespace game {

namespace {

const char* const kConfigFolder = "Quillmar/Config/";
// More rows than any design needs: a table past this is a mistake, not a design.
constexpr size_t kMaxRows = 1000;

// The stage table as a whole: the main menu always shows the rank after the current
// one, and the trophy level is found by walking the thresholds upwards.
void CheckStages(const std::string& name, const std::vector<StageDate>& stages) {
    const std::string resource = kConfigFolder + name;
    if (stages.size() < 2)
        throw ConfigError(resource, "has " + std::to_string(stages.size()) +
                                        " stage rows; it needs at least 2 (a rank and the next)");
    if (stages.size() > kMaxRows)
        throw ConfigError(resource,
                          "has " + std::to_string(stages.size()) + " rows, more than " + std::to_string(kMaxRows));
    for (size_t i = 1; i < stages.size(); ++i)
        if (stages[i].number < stages[i - 1].number)
            throw ConfigError(resource, "row " + std::to_string(i) + " field \"number\" is " +
                                            std::to_string(stages[i].number) + ", below row " + std::to_string(i - 1) +
                                            "'s " + std::to_string(stages[i - 1].number) +
                                            "; the ranks must stand in rising order of trophies");
}

std::shared_ptr<KeyValueStore>& StoreSlot() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}

// Nearest whole number, a value exactly halfway going to the even neighbour, whatever
// the floating-point rounding mode happens to be.
double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Whole trophies, and neither trophies nor gold below 0, whenever the record is stored.
void SnapForStorage(ReqData& r) {
    r.mTrophy = RoundHalfEven(r.mTrophy);
    if (!(r.mTrophy > 0)) r.mTrophy = 0;  // also catches -0 and NaN
    if (r.mGold <= 0) r.mGold = 0;
}

}  // namespace

Ref<OnceData> OnceData::instance;

OnceData::OnceData() : SAVEADDRESS("QuillmarSave") {}

OnceData* OnceData::Instance() {
    if (OnceData* live = instance.get()) return live;
    OnceData* found = Engine::Get().FindObjectOfType<OnceData>(true);
    if (!found) {
        GameObject* holder = GameObject::Find("OnceData");
        if (!holder) holder = GameObject::Create("OnceData");
        found = holder->AddComponent<OnceData>();
    }
    found->gameObject()->DontDestroyOnLoad();
    instance = found;
    return found;
}

void OnceData::SetStore(std::shared_ptr<KeyValueStore> store) { StoreSlot() = std::move(store); }

KeyValueStore& OnceData::Store() {
    auto& store = StoreSlot();
    if (!store) store = std::make_shared<KeyValueStore>(KeyValueStore::DefaultFolder());
    return *store;
}

std::string OnceData::GetJson(const std::string& name) {
    const std::string resource = kConfigFolder + name;
    std::optional<std::string> text = Resources::LoadText(resource);
    if (!text)
        throw ConfigError(resource, "missing: no readable " + name + ".json under " +
                                        (Resources::root() / kConfigFolder).string());
    return *text;
}

template <class T>
std::vector<T> OnceData::LoadTable(const std::string& name) {
    return TableReader::Read<T>(kConfigFolder + name, GetJson(name));
}

void OnceData::Init(bool chinese) {
    if (isInit) return;

    // Everything is read before anything is kept, so a broken table leaves no half state.
    auto updates = LoadTable<EnemyUpdate>("EnemyUpdate");
    if (updates.empty())
        throw ConfigError(kConfigFolder + std::string("EnemyUpdate"),
                          "the upgrade table is empty: it needs at least one row (the first level)");

    if (updates.size() > kMaxRows)
        throw ConfigError(kConfigFolder + std::string("EnemyUpdate"),
                          "has " + std::to_string(updates.size()) + " rows, more than " + std::to_string(kMaxRows));

    // Only the stage table of the language in use is needed. The other one is checked
    // too, so a fault in it shows before the first run in that language, but as a
    // warning: it does not keep this language from starting.
    const char* const stageTable = chinese ? "StageDate_zh" : "StageDate";
    const char* const otherStageTable = chinese ? "StageDate" : "StageDate_zh";
    auto stages = LoadTable<StageDate>(stageTable);
    CheckStages(stageTable, stages);
    try {
        CheckStages(otherStageTable, LoadTable<StageDate>(otherStageTable));
    } catch (const ConfigError& e) {
        LogWarning(std::string("the stage table of the other language cannot be used (") + e.what() +
                   "); it is needed only when the game runs in that language");
    }

    auto shop = LoadTable<ShopDate>("ShopDate");
    // The shop has one cell per skin slot and reads the row of every cell.
    constexpr size_t kSlots = ReqData::kShopSlots;
    if (shop.size() > kSlots)
        throw ConfigError(kConfigFolder + std::string("ShopDate"),
                          "has " + std::to_string(shop.size()) + " rows, more than the 27 skin slots");
    if (shop.size() < kSlots)
        throw ConfigError(kConfigFolder + std::string("ShopDate"),
                          "has " + std::to_string(shop.size()) + " rows; the shop needs one for each of its 27 skins");

    auto names = LoadTable<NameInfo>("NameInfo");
    if (names.empty())
        throw ConfigError(kConfigFolder + std::string("NameInfo"),
                          "the name table is empty: the matching screen needs at least one opponent name");
    if (names.size() > kMaxRows)
        throw ConfigError(kConfigFolder + std::string("NameInfo"),
                          "has " + std::to_string(names.size()) + " rows, more than " + std::to_string(kMaxRows));

    bIsSound = true;
    bIsVibrator = true;
    _enemyUpdates = std::move(updates);
    _StageDates = std::move(stages);
    _shopDate = std::move(shop);
    _NameInfo = std::move(names);
    _SaveData = ReqData();
    Read();
    isInit = true;
}

void OnceData::Read() {
    KeyValueStore& store = Store();
    const std::string where = "the save record under \"" + SAVEADDRESS + "\"";
    // A folder in the backup's place would fail every save: it goes aside first.
    if (const std::optional<std::string> fault = store.BackupFault(SAVEADDRESS)) {
        const std::string aside = FreeAsideKey();
        store.MoveBackup(SAVEADDRESS, aside);
        LogWarning("the backup \"" + SAVEADDRESS + ".bak\" " + *fault + "; it is kept unchanged under \"" + aside +
                   "\"");
    }
    const std::optional<std::string> text = store.Get(SAVEADDRESS);
    std::string damage;  // why the stored text could not be used; empty when there is none
    if (text) {
        std::vector<std::string> replaced;
        try {
            _SaveData = ReqData::Salvage(*text, &replaced);
            if (replaced.empty()) return;
            // The readable fields stay; the original goes aside before the mended record
            // takes its place (the backup is kept: it is older, not worse).
            const std::string aside = KeepAside(*text);
            std::string fields;
            for (const std::string& r : replaced) fields += (fields.empty() ? "" : "; ") + r;
            store.Replace(SAVEADDRESS, _SaveData.ToJson());
            LogWarning(where + " had fields that cannot be read, now back at their first-run values (" + fields +
                       "); the rest is kept, the original under \"" + aside + "\"");
            return;
        } catch (const std::runtime_error& e) {
            damage = std::string("cannot be read (") + e.what() + "); it is kept unchanged under \"" +
                     KeepAside(*text) + "\"";
        }
    }

    // Missing or unreadable: the backup holds the last good record but one.
    const std::optional<std::string> backup = store.GetBackup(SAVEADDRESS);
    if (backup) {
        std::vector<std::string> replaced;
        try {
            _SaveData = ReqData::Salvage(*backup, &replaced);
            // Put back as it is; the backup stays, so nothing older ever replaces it.
            store.Replace(SAVEADDRESS, replaced.empty() ? *backup : _SaveData.ToJson());
            std::string line = where + (text ? " " + damage : std::string(" is missing")) +
                               "; restored from its backup \"" + SAVEADDRESS + ".bak\"";
            if (!replaced.empty()) line += ", with " + std::to_string(replaced.size()) + " unreadable field(s) reset";
            LogWarning(line);
            return;
        } catch (const std::runtime_error& e) {
            const std::string aside = KeepAside(*backup);
            LogWarning("the backup \"" + SAVEADDRESS + ".bak\" cannot be read either (" + e.what() +
                       "); it is kept unchanged under \"" + aside + "\"");
        }
    }

    // A first run, or nothing readable left: the first-run record is stored at once.
    _SaveData = ReqData::FirstRun();
    if (text) LogWarning(where + " " + damage);
    if (text || backup) LogWarning("starting from a fresh save record, now stored under \"" + SAVEADDRESS + "\"");
    SnapForStorage(_SaveData);
    store.Replace(SAVEADDRESS, _SaveData.ToJson());
}

std::string OnceData::FreeAsideKey() {
    KeyValueStore& store = Store();
    std::string key = SAVEADDRESS + ".corrupt";
    // Never overwrite an earlier copy: each unreadable save gets its own key.
    for (int n = 1; store.Has(key); ++n) key = SAVEADDRESS + ".corrupt." + std::to_string(n);
    return key;
}

std::string OnceData::KeepAside(const std::string& text) {
    const std::string key = FreeAsideKey();
    Store().Set(key, text);
    return key;
}

int OnceData::TrophyLv() const { return RankRule::TrophyLv(_StageDates, _SaveData.mTrophy); }

void OnceData::AddGold(int amount) { _SaveData.mGold = SaturatingAdd(_SaveData.mGold, amount); }

bool OnceData::SpendGold(int price) {
    if (price <= 0) return true;
    if (_SaveData.mGold < price) return false;
    _SaveData.mGold -= price;
    return true;
}

void OnceData::AddTrophies(double amount) { _SaveData.mTrophy += amount; }

void OnceData::CountMatch() { _SaveData.Level = SaturatingAdd(_SaveData.Level, 1); }

// A stored value at the int floor cannot wrap round.
void OnceData::WearOffPowerWave() { _SaveData.mPowerWave = _SaveData.mPowerWave > 0 ? _SaveData.mPowerWave - 1 : 0; }

void OnceData::ClampUpgradeLevels() {
    if (_enemyUpdates.empty()) return;
    const int top = static_cast<int>(_enemyUpdates.size()) - 1;
    _SaveData.myStarNumLv = std::clamp(_SaveData.myStarNumLv, 0, top);
    _SaveData.myStarPowerLv = std::clamp(_SaveData.myStarPowerLv, 0, top);
}

OnceData::Upgrade OnceData::BuyUpgrade(bool power) {
    if (_enemyUpdates.empty()) return Upgrade::AtTop;
    ClampUpgradeLevels();
    int& level = power ? _SaveData.myStarPowerLv : _SaveData.myStarNumLv;
    if (level >= static_cast<int>(_enemyUpdates.size()) - 1) return Upgrade::AtTop;
    const EnemyUpdate& row = _enemyUpdates[static_cast<size_t>(level)];
    if (!SpendGold(power ? row.Pmoney : row.Nmoney)) return Upgrade::NoGold;
    level += 1;
    if (power) _SaveData.mPowerWave = SaturatingAdd(_SaveData.mPowerWave, 2);
    return Upgrade::Bought;
}

int OnceData::SkinInUse() const {
    const auto& states = _SaveData.ArrShopEnemy;
    int inUse = 0;
    for (size_t i = 0; i < states.size() && i < static_cast<size_t>(ReqData::kShopSlots); ++i)
        if (states[i] == 3) inUse = static_cast<int>(i);
    return inUse;
}

int OnceData::RefreshSkinStates() {
    std::vector<int>& states = _SaveData.ArrShopEnemy;
    const double trophies = _SaveData.mTrophy;
    const size_t rows = std::min(_shopDate.size(), states.size());
    int inUse = -1;
    for (size_t i = 0; i < rows; ++i) {
        const ShopDate& row = _shopDate[i];
        if (trophies >= static_cast<double>(row.Trophy) && states[i] == 0) states[i] = 1;
        if (states[i] == 3) inUse = static_cast<int>(i);
        // A free skin is owned, locked or not; the shop puts the skin in use back.
        if (row.StoreMoney < 1) states[i] = 2;
    }
    return inUse;
}

bool OnceData::PutSkinInUse(int id) {
    std::vector<int>& states = _SaveData.ArrShopEnemy;
    if (id < 0 || id >= static_cast<int>(states.size()) || id >= ReqData::kShopSlots) return false;
    if (states[static_cast<size_t>(id)] < 2) return false;
    for (int& s : states)
        if (s == 3) s = 2;
    states[static_cast<size_t>(id)] = 3;
    return true;
}

bool OnceData::BuySkin(int id) {
    std::vector<int>& states = _SaveData.ArrShopEnemy;
    if (id < 0 || id >= static_cast<int>(states.size()) || id >= ReqData::kShopSlots) return false;
    if (states[static_cast<size_t>(id)] != 1) return false;
    const int price = static_cast<size_t>(id) < _shopDate.size() ? _shopDate[static_cast<size_t>(id)].StoreMoney : 0;
    if (!SpendGold(price)) return false;
    states[static_cast<size_t>(id)] = 2;
    return PutSkinInUse(id);
}

void OnceData::Rename(const std::string& name) { _SaveData.myPlayerName = name.empty() ? "Player" : name; }

void OnceData::Save() {
    SnapForStorage(_SaveData);
    Store().Set(SAVEADDRESS, _SaveData.ToJson());
}

}  // namespace game

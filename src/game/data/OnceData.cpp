#include "game/data/OnceData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "game/core/GameManager.h"
#include "game/data/JsonField.h"
#include "game/platform/ByteManager.h"

namespace game {

namespace {

const char* const kConfigFolder = "Quillmar/Config/";

std::shared_ptr<KeyValueStore>& StoreSlot() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}

ReqData FirstRunRecord() {
    ReqData r;
    r.mGold = 0;
    r.mTrophy = 0;
    r.myPlayerName = "Player";
    r.ArrShopEnemy[0] = 3;  // the first skin, free, in use
    return r;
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

// "at line 2, column 3: syntax error while parsing ..." out of the parser's message.
std::string WhereParseFailed(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) return what.substr(at);
    return "at byte " + std::to_string(e.byte) + ": " + what;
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
    const std::string resource = kConfigFolder + name;
    const std::string text = GetJson(name);
    nlohmann::json rows;
    try {
        rows = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ConfigError(resource, "not valid JSON " + WhereParseFailed(e));
    }
    if (!rows.is_array()) throw ConfigError(resource, "not a JSON array of rows but " + JsonField::TypeName(rows));
    std::vector<T> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 0, as the game addresses them.
        const std::string row = "row " + std::to_string(i);
        if (!rows[i].is_object())
            throw ConfigError(resource, row + " is not an object but " + JsonField::TypeName(rows[i]));
        try {
            out.push_back(T::FromJson(rows[i]));
        } catch (const std::runtime_error& e) {
            throw ConfigError(resource, row + " " + e.what());
        }
    }
    return out;
}

void OnceData::Init() {
    if (isInit) return;
    const bool chinese = GameManager::Instance ? GameManager::Instance->isChinese : true;

    // Everything is read before anything is kept, so a broken table leaves no half state.
    auto updates = LoadTable<EnemyUpdate>("EnemyUpdate");
    if (updates.empty())
        throw ConfigError(kConfigFolder + std::string("EnemyUpdate"),
                          "the upgrade table is empty: it needs at least one row (the first level)");

    const std::string stageName = chinese ? "StageDate_zh" : "StageDate";
    auto stages = LoadTable<StageDate>(stageName);
    // The main menu always shows the rank after the current one.
    if (stages.size() < 2)
        throw ConfigError(kConfigFolder + stageName, "has " + std::to_string(stages.size()) +
                                                         " stage rows; it needs at least 2 (a rank and the next)");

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

    bIsSound = true;
    bIsVibrator = true;
    _enemyUpdates = std::move(updates);
    _StageDates = std::move(stages);
    _shopDate = std::move(shop);
    _NameInfo = std::move(names);
    _SaveData = ReqData();
    Read();
    isInit = true;
    // The short-video wrapper starts with the data: the toast starts closed.
    ByteManager::Instance()->Init();
}

void OnceData::Read() {
    KeyValueStore& store = Store();
    std::optional<std::string> text = store.Get(SAVEADDRESS);
    if (!text) {
        // The first run stores its record at once.
        _SaveData = FirstRunRecord();
        Save();
        text = store.Get(SAVEADDRESS);
        if (!text) throw std::runtime_error("the save record under \"" + SAVEADDRESS + "\" is gone right after storing it");
    }
    try {
        _SaveData = ReqData::FromJson(*text);
        return;
    } catch (const std::runtime_error& e) {
        const std::string aside = KeepAside(*text);
        LogWarning("the save record under \"" + SAVEADDRESS + "\" cannot be read (" + e.what() +
                   "); it is kept unchanged under \"" + aside + "\"");
    }
    _SaveData = FirstRunRecord();
    Save();
    LogWarning("starting from a fresh save record, now stored under \"" + SAVEADDRESS + "\"");
}

std::string OnceData::KeepAside(const std::string& text) {
    KeyValueStore& store = Store();
    std::string key = SAVEADDRESS + ".corrupt";
    // Never overwrite an earlier copy: each unreadable save gets its own key.
    for (int n = 1; store.Has(key); ++n) key = SAVEADDRESS + ".corrupt." + std::to_string(n);
    store.Set(key, text);
    return key;
}

void OnceData::Save() {
    ReqData& r = _SaveData;
    r.mTrophy = RoundHalfEven(r.mTrophy);
    if (!(r.mTrophy > 0)) r.mTrophy = 0;  // also catches -0 and NaN
    if (r.mGold <= 0) r.mGold = 0;
    Store().Set(SAVEADDRESS, r.ToJson());
}

}  // namespace game

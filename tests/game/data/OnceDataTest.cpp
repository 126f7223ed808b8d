/*
 * Tests the life of the player's record in OnceData: creating it on a first start, reading older
 * or damaged text, falling back to a backup, and writing it again. It also covers how Instance
 * finds or makes the data object and which stage table Init picks for a language. Tests arrange
 * the stored text first, then call Instance and Init, and compare both the live record and what
 * the store holds afterwards. An object that has been through Init does not read again, so loops
 * over cases reset the world before each one. The store keeps the text that Set replaces as a
 * backup, and several tests use this to put a backup in place.
 */
#include "game/data/OnceData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/data/DataFixture.h"

namespace game::testing {
namespace {

// Compared as exact text, so the key order and the "0.0" of mTrophy are part of the expectation.
// The skin array has 27 slots, with 3 in the first and 0 in the rest.
const std::string kFirstRun =
    R"({"mGold":0,"mTrophy":0.0,"myPlayerName":"Player",)"
    R"("ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("myStarNumLv":0,"myStarPowerLv":0,"Level":0,"mPowerWave":0})";

using OnceDataTest = DataFixture;

TEST_F(OnceDataTest, FirstStartStoresTheFirstRunRecord) {
    OnceData* data = OnceData::Instance();
    // Switched off beforehand so that the checks below prove Init turns both on, rather than
    // seeing values that were on already.
    data->bIsSound = data->bIsVibrator = false;
    data->Init();

    // Init itself writes the record; no call to Save is needed for it to reach the store.
    EXPECT_EQ(store->Get("QuillmarSave"), kFirstRun);
    const ReqData& r = data->_SaveData;
    EXPECT_EQ(r.myPlayerName, "Player");
    ASSERT_EQ(r.ArrShopEnemy.size(), 27u);
    EXPECT_EQ(r.ArrShopEnemy[0], 3);
    EXPECT_TRUE(data->isInit);
    EXPECT_TRUE(data->bIsSound);
    EXPECT_TRUE(data->bIsVibrator);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(data->gameObject()->name(), "OnceData");
    EXPECT_TRUE(data->gameObject()->dontDestroyOnLoad());
}

TEST_F(OnceDataTest, SaveRoundsTrophiesHalfToEvenAndClampsAtZero) {
    struct Case {
        double trophy;
        int gold;
        double savedTrophy;
        int savedGold;
    };
    const Case cases[] = {
        {14.5, 5, 14, 5}, {15.5, 5, 16, 5}, {0.4, 5, 0, 5}, {-3, 5, 0, 5},  {2.5, 5, 2, 5},
        {3.5, 5, 4, 5},   {-2.5, 5, 0, 5},  {7.3, 5, 7, 5}, {7.7, 5, 8, 5}, {20, -10, 20, 0},
        {20, 0, 20, 0},
    };
    OnceData* data = OnceData::Instance();
    data->Init();
    // One data object serves the whole loop. The cases stay independent because both fields are
    // overwritten before each Save.
    for (const Case& c : cases) {
        SCOPED_TRACE("trophy " + std::to_string(c.trophy) + ", gold " + std::to_string(c.gold));
        data->_SaveData.mTrophy = c.trophy;
        data->_SaveData.mGold = c.gold;
        data->Save();
        // The live record is snapped as well as the stored one.
        EXPECT_EQ(data->_SaveData.mTrophy, c.savedTrophy);
        EXPECT_EQ(data->_SaveData.mGold, c.savedGold);
        auto stored = nlohmann::json::parse(*store->Get("QuillmarSave"));
        EXPECT_EQ(stored["mTrophy"].get<double>(), c.savedTrophy);
        // Negative zero equals zero, so the comparison above would let a stored -0.0 pass; the
        // sign has to be checked separately.
        EXPECT_FALSE(std::signbit(stored["mTrophy"].get<double>()));
        EXPECT_EQ(stored["mGold"].get<int>(), c.savedGold);
    }
}

// Covers text that is old or unusual but not damaged. Missing fields take defaults, an unknown key
// is ignored, and neither causes a warning or a rewrite of the stored text.
TEST_F(OnceDataTest, StoredRecordsReadWithDefaultsAndAPaddedSkinArray) {
    struct Case {
        const char* stored;
        int gold, powerWave, level;
        std::vector<int> skins;  // the whole array after reading
    };
    // What [2,3] must become: the two stored values followed by 25 zeros. A record with no skin
    // array at all reads as 27 zeros, not as the first-run array with its 3.
    std::vector<int> padded(27, 0);
    padded[0] = 2;
    padded[1] = 3;
    std::vector<int> longer(30, 0);
    longer[29] = 3;
    std::vector<int> unlocked(27, 0);
    unlocked[0] = 3;
    const Case cases[] = {
        // a record from before the power wave existed
        {R"({"mGold":120,"mTrophy":33.0,"myPlayerName":"Ann","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"myStarNumLv":2,"myStarPowerLv":1,"Level":5})",
         120, 0, 5, unlocked},
        // fewer skins than the shop has: the new ones start locked
        {R"({"mGold":7,"ArrShopEnemy":[2,3],"mPowerWave":2,"Level":3})", 7, 2, 3, padded},
        // more slots than the shop reads are kept as stored
        {R"({"ArrShopEnemy":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3],"future":true})", 0, 0, 0,
         longer},
        // whole numbers written as reals read as integers
        {R"({"mGold":40.0,"Level":4.0})", 40, 0, 4, std::vector<int>(27, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The object of the previous case has already been through Init and would not read the new
        // text, so it has to be dropped first.
        engine::FrameLoop::Reset();
        store->Set("QuillmarSave", c.stored);
        OnceData* data = OnceData::Instance();
        data->Init();
        EXPECT_EQ(data->_SaveData.mGold, c.gold);
        EXPECT_EQ(data->_SaveData.mPowerWave, c.powerWave);
        EXPECT_EQ(data->_SaveData.Level, c.level);
        EXPECT_EQ(data->_SaveData.ArrShopEnemy, c.skins);
        // Reading leaves the stored text as it was.
        EXPECT_EQ(store->Get("QuillmarSave"), c.stored);
    }
    // The list is not cleared between cases, so this one check covers the whole loop.
    EXPECT_TRUE(warnings.empty());
}

// A record with progress in every field; the bad saves below are this one broken.
std::string Progress(const std::string& gold = "1234", const std::string& name = "\"Ann\"",
                     const std::string& skins = "[2,0,3]", const std::string& level = "9") {
    // The arguments are pasted in as raw JSON, which lets a caller pass broken values. Strings
    // must bring their own quotes: 1234 is a number here, while "\"1234\"" is the same digits as
    // text.
    return R"({"mGold":)" + gold + R"(,"mTrophy":55.0,"myPlayerName":)" + name + R"(,"ArrShopEnemy":)" + skins +
           R"(,"myStarNumLv":3,"myStarPowerLv":2,"Level":)" + level + R"(,"mPowerWave":1})";
}

// Walks through the ways a stored record can be damaged. Each case sets up a save and a backup in
// its own folder, runs Init, then checks the log, the copies kept aside, the backup and the
// resulting record.
TEST_F(OnceDataTest, BadSavesKeepWhatCanBeReadAndLoseNothing) {
    // Mended replaces only the unreadable fields and keeps the rest. Restored takes the backup
    // when the save is absent or cannot be parsed. Fresh starts over when neither can be used.
    enum Outcome { Mended, Restored, Fresh };
    struct Case {
        const char* what;
        std::optional<std::string> save, backup;
        Outcome outcome;
        const char* logged;                       // in the log line (Mended: the replaced field)
        std::function<void(ReqData&)> expected;   // applied to the good record (Mended)
    };
    const std::string good = Progress();
    // Differs from the good record only in its gold, so the gold of the result shows where it came
    // from: 1234 from the save, 5 from the backup, 0 from a default.
    const std::string older = Progress("5");  // a backup one save behind
    std::string NaNTrophies = good;
    // Progress has no parameter for trophies, so the value is swapped in the finished text.
    NaNTrophies.replace(NaNTrophies.find("55.0"), 4, "NaN");
    // For a bad slot 1 nothing has to be changed in the expected record: the slot falls back to 0,
    // which is what the good record [2,0,3] holds there anyway.
    auto none = [](ReqData&) {};
    // A save that parses apart from single fields is mended even when a backup exists, since the
    // backup is older: bad gold becomes 0, not the backup's 5. With [2,0,null] no slot holding 3
    // is left, so slot 0 is raised from 2 to 3. Cutting the good text at 40 characters ends it
    // inside the key "myPlayerName", so it cannot be parsed at all.
    const Case cases[] = {
        {"gold as a string", Progress("\"1234\""), older, Mended, "mGold", [](ReqData& r) { r.mGold = 0; }},
        {"gold past the int range", Progress("3000000000"), older, Mended, "mGold", [](ReqData& r) { r.mGold = 0; }},
        {"broken UTF-8 in the name", Progress("1234", "\"An\xff\xfen\""), older, Mended, "myPlayerName",
         [](ReqData& r) { r.myPlayerName = "Player"; }},
        {"name as a number", Progress("1234", "7"), std::nullopt, Mended, "myPlayerName",
         [](ReqData& r) { r.myPlayerName = "Player"; }},
        {"a level that is not whole", Progress("1234", "\"Ann\"", "[2,0,3]", "2.5"), older, Mended, "Level",
         [](ReqData& r) { r.Level = 0; }},
        {"a bad skin slot", Progress("1234", "\"Ann\"", "[2,\"x\",3]"), older, Mended, "ArrShopEnemy item 1",
         none},
        {"the skin in use unreadable", Progress("1234", "\"Ann\"", "[2,0,null]"), older, Mended,
         "ArrShopEnemy item 2", [](ReqData& r) { r.ArrShopEnemy[0] = 3; r.ArrShopEnemy[2] = 0; }},
        {"cut off mid-write", good.substr(0, 40), older, Restored, "restored from its backup", none},
        {"missing", std::nullopt, older, Restored, "is missing; restored from its backup", none},
        {"a number too large for a double", Progress("1e999"), older, Mended, "mGold holds 1e999",
         [](ReqData& r) { r.mGold = 0; }},
        {"1e999, no backup", Progress("1e999"), std::nullopt, Mended, "mGold holds 1e999",
         [](ReqData& r) { r.mGold = 0; }},
        {"NaN trophies, no backup", NaNTrophies, std::nullopt,
         Mended, "mTrophy holds NaN", [](ReqData& r) { r.mTrophy = 0; }},
        {"-Infinity in a skin slot, no backup", Progress("1234", "\"Ann\"", "[2,-Infinity,3]"), std::nullopt,
         Mended, "ArrShopEnemy item 1 holds -Infinity", none},
        {"a level of 1e400 and a 1e999 in the name's place", Progress("1234", "1e999", "[2,0,3]", "-1e400"),
         std::nullopt, Mended, "Level holds -1e400", [](ReqData& r) { r.Level = 0; r.myPlayerName = "Player"; }},
        {"empty, no backup", "", std::nullopt, Fresh, "fresh", none},
        {"not an object, no backup", "[1,2,3]", std::nullopt, Fresh, "fresh", none},
        {"NaN in a text that is cut off", Progress("NaN").substr(0, 40), std::nullopt, Fresh, "fresh", none},
        {"save and backup both cut off", good.substr(0, 40), older.substr(0, 30), Fresh, "fresh", none},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FrameLoop::Reset();
        warnings.clear();
        // A folder of its own per case, because copies kept aside by an earlier case would shift
        // the numbered names that this one expects.
        auto folder = std::make_shared<engine::KeyValueStore>(base / ("case" + std::to_string(n++)));
        OnceData::SetStore(folder);
        // The backup is what the save replaced: written first, then demoted by the save.
        if (c.backup) folder->Set("QuillmarSave", *c.backup);
        if (c.save) folder->Set("QuillmarSave", *c.save);
        // For the "missing" case: the text is written and then removed, and must still be there as
        // the backup afterwards.
        if (c.backup && !c.save) folder->Remove("QuillmarSave");

        OnceData* data = OnceData::Instance();
        data->Init();
        const ReqData& r = data->_SaveData;

        std::string log;
        for (const auto& w : warnings) log += w + "\n";
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // Whatever was stored and could not be used is kept aside, byte for byte.
        if (c.save) {
            // Holds for mended saves too: the text as it was before mending stays available under
            // this key.
            EXPECT_EQ(folder->Get("QuillmarSave.corrupt"), c.save);
        }
        // A backup is never replaced by something that is not newer than it.
        EXPECT_EQ(folder->GetBackup("QuillmarSave"), c.backup);
        switch (c.outcome) {
            case Mended: {
                // The expected record starts as the good one and gets only the case's own changes,
                // so damage spreading to a neighbouring field would show up as a difference.
                ReqData want = ReqData::FromJson(good);
                c.expected(want);
                EXPECT_EQ(r.ToJson(), want.ToJson());
                EXPECT_EQ(folder->Get("QuillmarSave"), want.ToJson());
                break;
            }
            case Restored:
                EXPECT_EQ(r, ReqData::FromJson(older));
                // The backup's text becomes the save again unchanged, not a re-serialised form of
                // it.
                EXPECT_EQ(folder->Get("QuillmarSave"), older);
                EXPECT_EQ(warnings.size(), 1u) << log;  // one line says what happened
                break;
            case Fresh:
                EXPECT_EQ(r.ToJson(), kFirstRun);
                EXPECT_EQ(folder->Get("QuillmarSave"), kFirstRun);
                // With both texts unreadable, the save is kept under the first name and the backup
                // under the next one. The backup also stays where it was, as checked above, so
                // this is a copy.
                if (c.backup) {
                    EXPECT_EQ(folder->Get("QuillmarSave.corrupt.1"), c.backup);
                }
                break;
        }
    }
}

// The backup of a key lives in a file named after the key with ".bak" added. A folder of that name
// blocks it, and Init has to clear the way without deleting what is inside, whether or not there
// is a save to read.
TEST_F(OnceDataTest, AFolderInTheBackupsPlaceIsSetAsideAndSavingGoesOn) {
    for (const bool saveThere : {true, false}) {
        SCOPED_TRACE(saveThere ? "a readable save" : "no save");
        engine::Engine::Reset();
        warnings.clear();
        const auto folder = base / (saveThere ? "with" : "without");
        auto kv = std::make_shared<engine::KeyValueStore>(folder);
        OnceData::SetStore(kv);
        if (saveThere) kv->Replace("QuillmarSave", Progress());
        std::filesystem::create_directories(folder / "QuillmarSave.bak");
        Write(folder / "QuillmarSave.bak" / "inside", "kept");

        OnceData* data = OnceData::Instance();
        ASSERT_NO_THROW(data->Init());
        EXPECT_EQ(data->_SaveData.mGold, saveThere ? 1234 : 0);
        // Fatal because the next two checks index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"QuillmarSave.bak\" is a folder, not a file"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("\"QuillmarSave.corrupt\""), std::string::npos) << warnings[0];
        // The folder is kept whole, beside the save.
        std::ifstream inside(folder / "QuillmarSave.corrupt" / "inside");
        std::string text;
        inside >> text;
        EXPECT_EQ(text, "kept");

        data->_SaveData.mGold = 77;
        ASSERT_NO_THROW(data->Save());
        EXPECT_EQ(ReqData::FromJson(*kv->Get("QuillmarSave")).mGold, 77);
        // Shows that the backup's place works again: saving 77 moves the previous record there,
        // which is the loaded one with 1234 gold or the first-run one with 0.
        EXPECT_EQ(ReqData::FromJson(*kv->GetBackup("QuillmarSave")).mGold, saveThere ? 1234 : 0);
    }
}

TEST_F(OnceDataTest, AfterARestoreTheNextSaveKeepsTheRestoredRecordAsBackup) {
    store->Set("QuillmarSave", Progress("5"));
    // Replacing the first text makes it the backup, so Init finds a torn save next to a good
    // record with 5 gold.
    store->Set("QuillmarSave", "{\"mGold\":12");  // torn by an older build
    OnceData* data = OnceData::Instance();
    data->Init();
    ASSERT_EQ(data->_SaveData.mGold, 5);

    data->_SaveData.mGold = 6;
    data->Save();
    EXPECT_EQ(ReqData::FromJson(*store->Get("QuillmarSave")).mGold, 6);
    // The torn text must not come back as the backup. Init puts the restored record in the save's
    // place, and that record is what this Save demotes.
    EXPECT_EQ(ReqData::FromJson(*store->GetBackup("QuillmarSave")).mGold, 5);
}

// A copy kept aside takes the first free name: the plain key, then .1, then .2. The two names
// taken here push the new copy to .2.
TEST_F(OnceDataTest, EarlierCopiesOfUnreadableSavesAreNeverOverwritten) {
    store->Set("QuillmarSave.corrupt", "first");
    store->Set("QuillmarSave.corrupt.1", "second");
    store->Set("QuillmarSave", "third{");

    OnceData::Instance()->Init();

    EXPECT_EQ(store->Get("QuillmarSave.corrupt"), "first");
    EXPECT_EQ(store->Get("QuillmarSave.corrupt.1"), "second");
    EXPECT_EQ(store->Get("QuillmarSave.corrupt.2"), "third{");
    EXPECT_EQ(store->Get("QuillmarSave"), kFirstRun);
}

// Changes made in memory stand in for a running game. The object survives the scene load, and a
// second Init must leave both its record and its tables alone.
TEST_F(OnceDataTest, ASecondInitAfterASceneReloadChangesNothing) {
    OnceData* data = OnceData::Instance();
    data->Init();
    data->_SaveData.mGold = 77;  // earned, not yet saved
    data->_StageDates[0].name = "edited in memory";

    engine::SceneManager::Register("OnceDataTestScene", [] {});
    engine::SceneManager::LoadSceneNow("OnceDataTestScene");
    // With the tables gone, a second reading would throw.
    assets.Set(base / "no-assets");
    // A readable but empty record: if Init read the store again, the gold would drop from 77 to 0.
    store->Set("QuillmarSave", "{}");

    ASSERT_EQ(OnceData::Instance(), data);
    EXPECT_NO_THROW(data->Init());
    EXPECT_EQ(data->_SaveData.mGold, 77);
    EXPECT_EQ(data->_StageDates[0].name, "edited in memory");
}

// Follows Instance through its ways of finding the object: by name with the component added, by an
// existing component, and again after the first one was destroyed.
TEST_F(OnceDataTest, InstanceReusesWhatIsThereAndReplacesADestroyedOne) {
    // An object named "OnceData" without the component gets it.
    engine::GameObject* named = engine::GameObject::Create("OnceData");
    OnceData* first = OnceData::Instance();
    EXPECT_EQ(first->gameObject(), named);
    EXPECT_TRUE(named->dontDestroyOnLoad());
    EXPECT_EQ(OnceData::Instance(), first);

    // Once destroyed it counts as absent; a component on an inactive object is found.
    engine::GameObject::Destroy(named);
    // Instance is asked again only after a frame has run, so nothing is promised here about the
    // time between Destroy and that frame.
    engine::FrameLoop::Frame(0.02f);
    engine::GameObject* other = engine::GameObject::Create("Holder");
    // The holder has a different name, so the component can only be found by its type, and being
    // inactive must not hide it.
    OnceData* placed = other->AddComponent<OnceData>();
    other->SetActive(false);
    EXPECT_EQ(OnceData::Instance(), placed);
    EXPECT_EQ(placed->SAVEADDRESS, "QuillmarSave");
}

TEST_F(OnceDataTest, TheStageTableFollowsTheLanguage) {
    const auto config = UseTableCopy();
    // The shared tail of the rows. Two rows are written per table because fewer than two stages
    // are refused; both may have number 0, since a threshold is refused only when it is below the
    // previous one.
    const std::string rows = R"(,"picture":"p","number":0,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5})";
    Write(config / "StageDate.json", R"([{"name":"english")" + rows + R"(,{"name":"english")" + rows + "]");
    Write(config / "StageDate_zh.json", R"([{"name":"中文")" + rows + R"(,{"name":"中文")" + rows + "]");

    struct Case {
        std::optional<bool> chinese;  // nullopt: no language given
        const char* name;
    };
    const Case cases[] = {{std::nullopt, "中文"}, {true, "中文"}, {false, "english"}};
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        OnceData* data = OnceData::Instance();
        // Init without an argument is a case of its own: it must choose the Chinese table, the
        // same as passing true.
        if (c.chinese) data->Init(*c.chinese);
        else data->Init();
        EXPECT_EQ(data->_StageDates.at(0).name, c.name);
    }
}

}  // namespace
}  // namespace game::testing

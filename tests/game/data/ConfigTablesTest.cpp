/*
 * Tests the JSON config tables from both sides: damaged ones must be refused with a message that
 * pins down the fault, and the shipped ones must load and make sense as game data. The start-up
 * test breaks one table at a time in a temp copy and runs OnceData::Init on it. The range test
 * calls the row readers directly and takes the allowed ends out of the refusal text itself, so the
 * limits in the messages and the limits in the readers cannot drift apart. Start-up cases must
 * reset the world before they fetch the data object, and must recopy the tables so that one case's
 * damage does not reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/data/DataFixture.h"
#include "game/data/OnceData.h"

namespace game::testing {
namespace {

using ConfigTablesTest = DataFixture;

// Builds a JSON array of n valid, identical shop rows, so the row count is the only thing that can
// be wrong with it. The comma goes before a row unless it is the first: n = 2 gives
// "[{...},{...}]" and n = 0 gives "[]".
std::string ShopRows(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += std::string(i ? "," : "") + R"({"ShopName":"s","Type":0,"Trophy":0,"StoreMoney":0})";
    return out + "]";
}

// Feeds Init one bad table per case while the other tables stay as shipped, then checks the
// exception's resource, the wording of the fault, and that the failed start left no trace in
// memory or in the store.
TEST_F(ConfigTablesTest, AMissingOrBrokenTableStopsStartUpNamingTheTableAndTheFault) {
    struct Case {
        const char* table;
        std::optional<std::string> text;  // nullopt: the file is removed
        const char* fault;                // expected inside the message
    };
    // A stage row cut off just before its ainumber value. A case completes it with a quoted range
    // and a closing brace, as in stage + "\"3-4\"}", so the same good fields surround whichever
    // range is under test.
    const std::string stage = R"({"name":"a","picture":"p","number":0,"difficulty":0,"obstacle":-1,"buff":5,"ainumber":)";
    // Rows are counted from 0 in the messages. Many stage cases put a good "3-4" row first and the
    // fault in row 1, because a stage table with fewer than 2 rows is refused for its size. The
    // shop is tried one row either side of its 27 slots, with 28 and 26. The expected text is only
    // a fragment, so the rest of a message may change freely.
    const Case cases[] = {
        {"EnemyUpdate", std::nullopt, "missing"},
        {"NameInfo", "[{\"id\":0,\n  \"chinese\": }]", "not valid JSON at line 2, column"},
        {"ShopDate", "", "not valid JSON at line 1, column 1"},
        {"StageDate_zh", R"({"name":"a"})", "not a JSON array of rows but object"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":1.0,"Pmoney":0},7])", "row 1 is not an object"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":1.0,"Pmoney":0},{"Grade":2,"Number":4,"Nmoney":0,"Pmoney":0}])",
         "row 1 lacks field \"Power\""},
        {"EnemyUpdate", R"([{"Grade":1,"Number":2.5,"Nmoney":0,"Power":1.0,"Pmoney":0}])",
         "row 0 field \"Number\" has the wrong type: expected a 32-bit integer, found number 2.5"},
        {"NameInfo", R"([{"id":0,"chinese":"甲","english":null}])",
         "row 0 field \"english\" has the wrong type: expected a string, found null"},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + stage + "\"3~4\"}]",
         "row 1 field \"ainumber\" is \"3~4\", not two integers joined by \"-\""},
        {"StageDate_zh", "[" + stage + "\"6-4\"}," + stage + "\"3-4\"}]", "row 0 field \"ainumber\" is \"6-4\""},
        {"StageDate_zh", "[" + stage + "\"3-4\"}]", "has 1 stage rows; it needs at least 2"},
        {"EnemyUpdate", "[]", "the upgrade table is empty"},
        {"ShopDate", ShopRows(28), "has 28 rows, more than the 27 skin slots"},
        {"ShopDate", ShopRows(26), "has 26 rows; the shop needs one for each of its 27 skins"},
        {"NameInfo", "[]", "the name table is empty"},
        // Numbers past a double: the parser names no place, the message does.
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":1.0,"Pmoney":0},
                           {"Grade":2,"Number":3,"Nmoney":0,"Power":1e999,"Pmoney":0}])",
         "row 1 field \"Power\" holds 1e999, a number too large to read"},
        {"ShopDate", "[{\"ShopName\":\"s\",\"Type\":0,\"Trophy\":-1e400,\"StoreMoney\":0}]",
         "row 0 field \"Trophy\" holds -1e400"},
        // Well-typed but absurd values that would hang a match or eat memory.
        {"EnemyUpdate", R"([{"Grade":1,"Number":100000,"Nmoney":0,"Power":1.0,"Pmoney":0}])",
         "row 0 field \"Number\" is 100000, outside the allowed range 0 to 500"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":2147483647,"Nmoney":0,"Power":1.0,"Pmoney":0}])",
         "row 0 field \"Number\" is 2147483647, outside the allowed range 0 to 500"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":0,"Pmoney":0}])",
         "row 0 field \"Power\" is 0, outside the allowed range 0.1 to 1000"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":1e300,"Pmoney":0}])",
         "row 0 field \"Power\" is 1e+300, outside the allowed range 0.1 to 1000"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":-2000000000,"Power":1,"Pmoney":0}])",
         "row 0 field \"Nmoney\" is -2000000000, outside the allowed range -1000000000 to 1000000000"},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + stage + "\"0-2147483647\"}]",
         "row 1 field \"ainumber\" is \"0-2147483647\", outside the allowed range 0 to 500"},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + R"({"name":"b","picture":"../../x","number":5,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5}])",
         "row 1 field \"picture\" is \"../../x\""},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + R"({"name":"b","picture":"p","number":-5,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5}])",
         "row 1 field \"number\" is -5, outside the allowed range 0 to 10000000"},
        {"StageDate_zh", R"([{"name":"a","picture":"p","number":50,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5},
                            {"name":"b","picture":"p","number":10,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5}])",
         "row 1 field \"number\" is 10, below row 0's 50"},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + R"({"name":"b","picture":"p","number":5,"ainumber":"1-2","difficulty":7000,"obstacle":-1,"buff":5}])",
         "row 1 field \"difficulty\" is 7000, outside the allowed range 0 to 100"},
        {"StageDate_zh", "[" + stage + "\"3-4\"}," + R"({"name":"b","picture":"p","number":5,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":99999}])",
         "row 1 field \"buff\" is 99999, outside the allowed range -3600 to 3600"},
        {"NameInfo", R"([{"id":0,"chinese":"","english":"x"}])",
         "row 0 field \"chinese\" has 0 characters; it needs 1 to 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.fault);
        // Must come before Instance() below, so that a case starts with a data object that has not
        // seen the previous case's tables.
        engine::FrameLoop::Reset();
        // UseTableCopy copies without an overwrite option, and std::filesystem::copy reports an
        // error when a target file already exists, so the last case's folder has to go first. This
        // also brings back the table that case removed or overwrote.
        std::filesystem::remove_all(base / "assets");
        const auto config = UseTableCopy();
        const auto file = config / (std::string(c.table) + ".json");
        if (c.text)
            Write(file, *c.text);
        else
            std::filesystem::remove(file);

        OnceData* data = OnceData::Instance();
        // Only ConfigError is caught. An exception of another type leaves the loop and fails the
        // whole test, so the type of the error is checked as well as its text.
        try {
            data->Init();
            ADD_FAILURE() << "Init accepted the table";
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.resource(), std::string("Quillmar/Config/") + c.table);
            // rfind with position 0 can match only at the very start, which makes this a "starts
            // with" check: the message must open with the table's resource name and a colon.
            EXPECT_EQ(what.rfind(e.resource() + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
        // Nothing was taken in and nothing was stored.
        EXPECT_FALSE(data->isInit);
        // Checked even when the broken table is a different one, so tables that were read
        // successfully before the fault must not be left behind in the object.
        EXPECT_TRUE(data->_enemyUpdates.empty());
        // The store is shared by the cases of this test, and no case writes to it. A save found
        // here means Init wrote the player's record before it had accepted the tables.
        EXPECT_FALSE(store->Has("QuillmarSave"));
    }
}

// For every ranged field of every table: one step past each end is refused, and both
// ends that the refusal names are themselves accepted, read back as written.
TEST(TableRangesTest, EveryBoundAMessageNamesIsAcceptedAndOneStepPastIsRefused) {
    // Says how an end quoted in a message becomes a JSON value again: Int and Real are used as
    // written, Chars becomes a string of that many letters, and Army becomes a range with the same
    // count on both sides.
    enum Kind { Int, Real, Chars, Army };
    struct Field {
        const char* table;
        const char* field;
        Kind kind;
        std::vector<std::string> past;  // JSON values one step beyond an end
    };
    // One valid row per table with the reader that parses it. A probe changes a single field of
    // this row, so a refusal can only come from that field.
    const std::map<std::string, std::pair<nlohmann::json, std::function<void(const nlohmann::json&)>>> tables = {
        {"EnemyUpdate", {R"({"Grade":1,"Number":3,"Nmoney":0,"Power":1,"Pmoney":0})"_json,
                         [](const nlohmann::json& r) { EnemyUpdate::FromJson(r); }}},
        {"StageDate", {R"({"name":"a","picture":"p","number":0,"ainumber":"1-2","difficulty":0,"obstacle":-1,"buff":5})"_json,
                       [](const nlohmann::json& r) { StageDate::FromJson(r); }}},
        {"ShopDate", {R"({"ShopName":"s","Type":0,"Trophy":0,"StoreMoney":0})"_json,
                      [](const nlohmann::json& r) { ShopDate::FromJson(r); }}},
        {"NameInfo", {R"({"id":0,"chinese":"甲","english":"x"})"_json,
                      [](const nlohmann::json& r) { NameInfo::FromJson(r); }}},
    };
    // A quoted JSON string of n letters: chars(3) is "ppp" with its quotes, ready to be parsed
    // like the numeric values.
    const auto chars = [](size_t n) { return nlohmann::json(std::string(n, 'p')).dump(); };
    // The two Power values are the doubles next to 0.1 and 1000. As floats they would round to the
    // limits themselves, so they are refused only if the range is checked before the value is
    // narrowed to float. An end with no value listed here, such as the lower one of ShopName or
    // ainumber, is still tried in the accepting half, because the message names both ends.
    const Field fields[] = {
        {"EnemyUpdate", "Number", Int, {"-1", "501"}},
        {"EnemyUpdate", "Nmoney", Int, {"-1000000001", "1000000001"}},
        {"EnemyUpdate", "Pmoney", Int, {"-1000000001", "1000000001"}},
        {"EnemyUpdate", "Power", Real, {"0.09999999999999999", "1000.0000000000001"}},
        {"StageDate", "name", Chars, {chars(0), chars(65)}},
        {"StageDate", "picture", Chars, {chars(0), chars(65)}},
        {"StageDate", "number", Int, {"-1", "10000001"}},
        {"StageDate", "ainumber", Army, {"\"0-501\""}},
        {"StageDate", "difficulty", Int, {"-1", "101"}},
        {"StageDate", "obstacle", Int, {"-101", "101"}},
        {"StageDate", "buff", Int, {"-3601", "3601"}},
        {"ShopDate", "ShopName", Chars, {chars(65)}},
        {"ShopDate", "Trophy", Int, {"-1", "10000001"}},
        {"ShopDate", "StoreMoney", Int, {"-1000000001", "1000000001"}},
        {"NameInfo", "chinese", Chars, {chars(0), chars(33)}},
        {"NameInfo", "english", Chars, {chars(0), chars(33)}},
    };
    // "... range 0.1 to 1000" or "... it needs 1 to 32": the two ends as written.
    const std::regex named(R"((?:range|needs) (-?[0-9.e+]+) to (-?[0-9.e+]+))");
    for (const Field& f : fields) {
        const auto& [row, read] = tables.at(f.table);
        // The row is captured by its own initialiser because a C++17 lambda cannot capture a
        // structured binding directly. The lambda edits a copy, so the valid row in the map stays
        // intact for later probes.
        const auto with = [&, &row = row](const std::string& value) {
            nlohmann::json r = row;
            r[f.field] = nlohmann::json::parse(value);
            return r;
        };
        for (const std::string& past : f.past) {
            SCOPED_TRACE(std::string(f.table) + " " + f.field + " = " + past);
            std::string message;
            try {
                read(with(past));
                ADD_FAILURE() << "accepted";
                // Without a refusal there is no message to take the two ends from, so the rest of
                // this probe is skipped.
                continue;
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
            std::smatch m;
            // Fatal on purpose: without a match the captured ends would be empty, and std::stoul
            // below would throw on them.
            ASSERT_TRUE(std::regex_search(message, m, named)) << message;
            // A length fault reports the number of characters, not the text, so Chars looks for
            // that word; the other kinds must quote the refused value exactly as it was written.
            EXPECT_NE(message.find(f.kind == Chars ? " characters" : past), std::string::npos) << message;
            for (const std::string& end : {m[1].str(), m[2].str()}) {
                std::string value = end;
                if (f.kind == Chars) value = chars(std::stoul(end));
                // An end of 500 becomes "500-500", which is a well-formed range because equal
                // counts are allowed, so only the limit is being tested.
                if (f.kind == Army) value = "\"" + end + "-" + end + "\"";
                SCOPED_TRACE(message + "; the end " + value);
                EXPECT_NO_THROW(read(with(value)));
            }
        }
    }
    // The documented ends read as written.
    EXPECT_EQ(EnemyUpdate::FromJson(R"({"Grade":1,"Number":500,"Nmoney":0,"Power":0.1,"Pmoney":0})"_json).Power, 0.1f);
    // Power is a whole number in this JSON and must still read as a float.
    EXPECT_EQ(EnemyUpdate::FromJson(R"({"Grade":1,"Number":0,"Nmoney":0,"Power":1000,"Pmoney":0})"_json).Power, 1000.0f);
}

// Pins down the accepted form: digits, one dash, digits, with the first count no larger than the
// second. So "3-3" passes and "4-3" does not. Spaces, signs and a third count are refused, and so
// is 99999999999, which does not fit in a 32-bit int.
TEST(StageDateTest, ArmyRangesAreTwoCountsJoinedByADash) {
    struct Case {
        const char* text;
        bool ok;
        int lo, hi;
    };
    const Case cases[] = {
        {"3-4", true, 3, 4},  {"3-3", true, 3, 3}, {"10-24", true, 10, 24}, {"0-0", true, 0, 0},
        {"4-3", false, 0, 0}, {"3", false, 0, 0},  {"-3", false, 0, 0},     {"3-", false, 0, 0},
        {"3-4-5", false, 0, 0}, {" 3-4", false, 0, 0}, {"3-+4", false, 0, 0}, {"a-b", false, 0, 0},
        {"1-99999999999", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, which no accepted range contains, so a parser that returned true
        // without writing its results would be caught below. What is left in them after a refusal
        // is not checked.
        int lo = -1, hi = -1;
        EXPECT_EQ(StageDate::ParseAiNumber(c.text, lo, hi), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(c.lo, c.hi)) << c.text;
        }
    }
}

// Reads a stage table by name straight from its JSON text. Init keeps only the table of one
// language in _StageDates, so this is how the test gets both side by side.
std::vector<StageDate> ShippedStages(OnceData* data, const std::string& name) {
    std::vector<StageDate> rows;
    for (const auto& row : nlohmann::json::parse(data->GetJson(name))) rows.push_back(StageDate::FromJson(row));
    return rows;
}

// Checks the content of the real tables rather than the reader. Someone who rebalances the game
// has to keep these relations or change them here.
TEST_F(ConfigTablesTest, TheShippedTablesLoadAndHoldTogether) {
    OnceData* data = OnceData::Instance();
    ASSERT_NO_THROW(data->Init());

    // Upgrades: from 3 units and power 1.0, every level better, dearer, the top unpriced.
    const auto& up = data->_enemyUpdates;
    // Fatal because front() and back() below are undefined on an empty vector.
    ASSERT_GE(up.size(), 10u);
    EXPECT_EQ(up.front().Number, 3);
    EXPECT_FLOAT_EQ(up.front().Power, 1.0f);
    EXPECT_EQ(up.back().Nmoney, 0);
    EXPECT_EQ(up.back().Pmoney, 0);
    for (size_t i = 1; i < up.size(); ++i) {
        EXPECT_GT(up[i].Number, up[i - 1].Number) << "row " << i;
        EXPECT_GT(up[i].Power, up[i - 1].Power) << "row " << i;
        // The last row has no next level to buy and carries price 0, so it is left out of the
        // rising-price check. With 10 rows, prices are compared up to row 8 and strength up to row
        // 9.
        if (i + 1 < up.size()) {
            EXPECT_GT(up[i].Nmoney, up[i - 1].Nmoney) << "row " << i;
            EXPECT_GT(up[i].Pmoney, up[i - 1].Pmoney) << "row " << i;
        }
    }

    // Ranks: the same numbers in both languages, thresholds rising from 0, well-formed
    // ranges that grow, difficulty 0..4 rising, obstacles only past the first rank.
    const auto zh = ShippedStages(data, "StageDate_zh");
    const auto en = ShippedStages(data, "StageDate");
    ASSERT_GE(en.size(), 8u);
    // Fatal because the loop below indexes zh with positions taken from en.
    ASSERT_EQ(zh.size(), en.size());
    EXPECT_EQ(en.front().number, 0);
    EXPECT_LT(en.front().obstacle, 0);
    bool anyObstacle = false;
    // Below any count the parser accepts, so the first rank passes the "not smaller than the last"
    // checks without a special case.
    int lastLo = -1, lastHi = -1;
    for (size_t i = 0; i < en.size(); ++i) {
        SCOPED_TRACE("rank " + std::to_string(i));
        const StageDate& e = en[i];
        const StageDate& z = zh[i];
        EXPECT_NE(e.name, z.name);
        EXPECT_EQ(e.picture, "rank_" + std::to_string(i));
        // Everything except the name must agree, so that switching the language never changes the
        // rules of a rank.
        EXPECT_EQ(std::tie(e.picture, e.number, e.ainumber, e.difficulty, e.obstacle, e.buff),
                  std::tie(z.picture, z.number, z.ainumber, z.difficulty, z.obstacle, z.buff));
        int lo = 0, hi = 0;
        ASSERT_TRUE(StageDate::ParseAiNumber(e.ainumber, lo, hi)) << e.ainumber;
        EXPECT_EQ(std::tie(e.ainumberLo, e.ainumberHi), std::tie(lo, hi));  // read once, at load
        EXPECT_GE(lo, lastLo);
        EXPECT_GE(hi, lastHi);
        lastLo = lo;
        lastHi = hi;
        EXPECT_GE(e.difficulty, 0);
        EXPECT_LE(e.difficulty, 4);
        EXPECT_LE(e.obstacle, 3);
        EXPECT_GT(e.buff, 0);
        anyObstacle |= e.obstacle >= 0;
        if (i > 0) {
            // Thresholds must rise strictly, while difficulty may stay level and buff may only
            // stay level or fall.
            EXPECT_GT(e.number, en[i - 1].number);
            EXPECT_GE(e.difficulty, en[i - 1].difficulty);
            EXPECT_LE(e.buff, en[i - 1].buff);
        }
    }
    EXPECT_TRUE(anyObstacle);
    EXPECT_EQ(data->_StageDates.front().name, zh.front().name);  // Chinese without a match manager

    // Shop: 27 skins, the first free, each tier of nine unlocking later and costing more.
    const auto& shop = data->_shopDate;
    ASSERT_EQ(shop.size(), 27u);
    EXPECT_EQ(shop[0].Trophy, 0);
    EXPECT_EQ(shop[0].StoreMoney, 0);
    for (size_t i = 1; i < shop.size(); ++i) {
        EXPECT_GE(shop[i].Trophy, shop[i - 1].Trophy) << "skin " << i;
        EXPECT_GT(shop[i].StoreMoney, shop[i - 1].StoreMoney) << "skin " << i;
        // Tiers start at skins 9 and 18. Inside a tier the trophy need may stay the same, but at
        // these two it must jump; the price rises at every skin.
        if (i % 9 == 0) {
            EXPECT_GT(shop[i].Trophy, shop[i - 1].Trophy) << "tier starts at skin " << i;
        }
    }

    // Names: plenty of them, both columns filled, none repeated.
    const auto& names = data->_NameInfo;
    ASSERT_GE(names.size(), 40u);
    // A set drops duplicates, so a name used twice in a column leaves its set smaller than the
    // table.
    std::set<std::string> chinese, english;
    for (const NameInfo& n : names) {
        EXPECT_FALSE(n.chinese.empty());
        EXPECT_FALSE(n.english.empty());
        chinese.insert(n.chinese);
        english.insert(n.english);
    }
    EXPECT_EQ(chinese.size(), names.size());
    EXPECT_EQ(english.size(), names.size());
}

}  // namespace
}  // namespace game::testing

// The balance report: which cells a sweep plays, how partial results merge into the
// report, and a small sweep run end to end by GNU parallel and merged from two halves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolders.h"
#include "balance/BalanceReport.h"
#include "balance/BalanceSweep.h"
#include "engine/io/Resources.h"
#include "game/data/EnemyUpdate.h"
#include "game/data/StageDate.h"
#include "game/data/TableReader.h"

using namespace balance;
namespace fs = std::filesystem;

namespace {

template <class T>
std::vector<T> Shipped(const std::string& name) {
    const auto text = engine::Resources::LoadText("Quillmar/Config/" + name);
    EXPECT_TRUE(text.has_value()) << name;
    return game::TableReader::Read<T>("Quillmar/Config/" + name, text.value_or("[]"));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BalanceSweepTest, TheShippedTablesGiveEveryMenuRankWithTheLevelsAffordableThere) {
    const auto stages = Shipped<game::StageDate>("StageDate");
    const auto upgrades = Shipped<game::EnemyUpdate>("EnemyUpdate");
    // 30 trophies take 5 wins, 450 gold: units 50 + 100, power 60 + 120, then 180 is too much.
    EXPECT_EQ(BalanceSweep::AffordableGold(30), 450);
    EXPECT_EQ(BalanceSweep::AffordableLevels(upgrades, 450), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(BalanceSweep::AffordableLevels(upgrades, 0), (std::pair<int, int>{0, 0}));
    // All the gold in the world stops at the table's last level.
    EXPECT_EQ(BalanceSweep::AffordableLevels(upgrades, 1'000'000'000), (std::pair<int, int>{10, 10}));

    const auto cells = BalanceSweep::Cells(stages, upgrades, {}, {0, 4, 10});
    // Rows 0..8: the last row only names the rank after the eighth.
    EXPECT_EQ(cells.front().rank, 0);
    EXPECT_EQ(cells.back().rank, static_cast<int>(stages.size()) - 2);
    for (const auto& c : cells) {
        EXPECT_EQ(c.trophies, stages[c.rank].number);
        EXPECT_LE(BalanceSweep::Cost(upgrades, c.units, c.power), BalanceSweep::AffordableGold(c.trophies))
            << c.rankName << " " << c.line;
    }
    auto lines = [&](int rank) {
        std::string s;
        for (const auto& c : cells)
            if (c.rank == rank) s += c.line + ";";
        return s;
    };
    EXPECT_EQ(lines(0), "level 0;affordable;");
    EXPECT_EQ(lines(8), "level 0;level 4;level 10;affordable;");

    EXPECT_THROW(BalanceSweep::Cells(stages, upgrades, {9}, {0}), std::runtime_error);
    EXPECT_THROW(BalanceSweep::Cells(stages, upgrades, {0}, {11}), std::runtime_error);
}

class BalanceMergeTest : public ::testing::Test {
protected:
    fs::path Part(const std::string& name, const std::string& text) {
        const fs::path p = temp_ / name;
        std::ofstream(p) << text;
        return p;
    }
    testing_support::TempFolder temp_{"quillmar-balance"};
};

TEST_F(BalanceMergeTest, PartialResultsMergeIntoRatesIntervalsAndMeans) {
    // Rank 2 on two lines, split over two partial files as two machines would leave them.
    const fs::path a = Part("a.csv", std::string(BalanceRow::kHeader) + "\n" +
                                         "2,Silver,80,0,0,level 0,1,win,10,6,4\n"
                                         "2,Silver,80,0,0,level 0,2,loss,20,2,8\n"
                                         "2,Silver,80,4,3,affordable,7,win,12,9,3\n");
    const fs::path b = Part("b.csv", "2,Silver,80,0,0,level 0,3,win,30,7,6\n\n"
                                     "2,Silver,80,0,0,level 0,4,unfinished,900,1,1\n");
    const auto s = BalanceReport::Summarise(BalanceReport::ReadRows({a.string(), b.string()}));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].cell.line, "level 0");
    EXPECT_EQ(s[0].matches, 4);
    EXPECT_EQ(s[0].wins, 2);
    EXPECT_EQ(s[0].losses, 1);
    EXPECT_EQ(s[0].unfinished, 1);
    EXPECT_NEAR(s[0].winRate, 2.0 / 3, 1e-12);
    // Lengths and units of the finished three: the capped one would pull them to 900 s.
    EXPECT_NEAR(s[0].meanSeconds, 20, 1e-9);
    EXPECT_NEAR(s[0].sdSeconds, 10, 1e-9);
    EXPECT_NEAR(s[0].meanUnitsMy, 5, 1e-9);
    EXPECT_NEAR(s[0].meanUnitsThen, 6, 1e-9);
    EXPECT_EQ(s[1].cell.line, "affordable");
    EXPECT_EQ(s[1].cell.units, 4);

    const std::string csv = BalanceReport::Csv(s);
    EXPECT_NE(csv.find("2,Silver,80,level 0,0,0,4,2,1,1,0.667,"), std::string::npos) << csv;
    const std::string data = BalanceReport::PlotData(s);
    EXPECT_LT(data.find("\"level 0\""), data.find("\"affordable\""));

    // A partial merged twice would count its matches twice.
    try {
        BalanceReport::ReadRows({a.string(), a.string()});
        ADD_FAILURE() << "a partial merged twice";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("merged twice"), std::string::npos) << e.what();
    }
    const fs::path bad = Part("bad.csv", "2,Silver,80,0,0,level 0,1,draw,10,6,4\n");
    try {
        BalanceReport::ReadRows({bad.string()});
        ADD_FAILURE() << "a bad line read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.csv:1"), std::string::npos) << e.what();
    }
}

TEST(BalanceIntervalTest, WilsonIntervalsMatchTheirKnownValues) {
    struct Case {
        int wins, n;
        double low, high;
    } cases[] = {{5, 10, 0.2366, 0.7634}, {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0}, {81, 263, 0.2553, 0.3662}};
    for (const auto& c : cases) {
        double low, high;
        BalanceReport::WilsonInterval(c.wins, c.n, &low, &high);
        EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.n;
    }
}

// The job list run by GNU parallel on this machine, whole and in two halves whose
// partial CSVs merge into the same report.
TEST_F(BalanceMergeTest, ASmallSweepRunsUnderGnuParallelAndItsHalvesMergeToTheSame) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "no GNU parallel";
    // The jobs start the programs themselves, which a cross build cannot without its emulator.
    if (sizeof(QUILLMAR_EMULATOR) > 1) GTEST_SKIP() << "a cross build, run through " << QUILLMAR_EMULATOR;
    const fs::path root = fs::path(QUILLMAR_SOURCE_ASSETS).parent_path();
    const fs::path out = temp_ / "whole";
    // This build's programs, sanitised or not.
    const std::string script = std::string("QUILLMAR_BALANCE=") + QUILLMAR_BALANCE_BINARY + " QUILLMAR_GAME=" +
                               QUILLMAR_BINARY + " bash " + (root / "scripts" / "balance.sh").string();
    const std::string sweep = " --matches 4 --ranks 1,8 --levels 0 --jobs 4 ";
    ASSERT_EQ(std::system((script + sweep + out.string() + " 2>" + (temp_ / "err").string()).c_str()), 0)
        << ReadFile(temp_ / "err");
    const std::string whole = ReadFile(out / "balance.csv");
    EXPECT_NE(whole.find("1,Bronze,30,level 0,0,0,4,"), std::string::npos) << whole;
    EXPECT_NE(whole.find("8,Champion,1300,affordable,10,10,4,"), std::string::npos) << whole;
    if (std::system("command -v gnuplot >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(fs::exists(out / "balance.png"));
        EXPECT_EQ(ReadFile(out / "balance.png").substr(1, 3), "PNG");
    }

    // The same jobs, handed to GNU parallel in two halves as two machines would run them.
    const std::string jobs = (out / "jobs.txt").string();
    const std::string halves = "cd " + temp_.path().string() + " && split -n l/2 " + jobs + " half. && " +
                               "parallel -j 2 < half.aa > part1.csv && parallel -j 2 < half.ab > part2.csv";
    ASSERT_EQ(std::system(halves.c_str()), 0);
    const fs::path merged = temp_ / "merged";
    ASSERT_EQ(std::system((script + " --merge " + merged.string() + " " + (temp_ / "part1.csv").string() + " " +
                           (temp_ / "part2.csv").string() + " 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_EQ(ReadFile(merged / "balance.csv"), whole) << "each match is deterministic by its seed";
}

}  // namespace

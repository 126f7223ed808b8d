// The program as a user runs it: options, exit codes and the autoplay report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestFolders.h"
#include "TestWindow.h"
#include "engine/io/PngFile.h"
#include "game/data/ReqData.h"
#include "game/platform/TorvelAdsManager.h"

using game::ReqData;

namespace {

using testing_support::Outcome;
using testing_support::RunProgram;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { dir = temp.path(); }
    void WriteRecord(const std::filesystem::path& folder, int level) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "QuillmarSave")
            << R"({"mGold":0,"mTrophy":0,"myPlayerName":"Player","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"myStarNumLv":0,"myStarPowerLv":0,"Level":)"
            << level << R"(,"mPowerWave":0})";
    }
    static std::string JsonLines(const std::string& out) {
        std::istringstream in(out);
        std::string line, json;
        while (std::getline(in, line))
            if (!line.empty() && line[0] == '{') json += line + "\n";
        return json;
    }
    // The run's JSON lines: one for each cycle, then the summary (null when none came).
    struct Lines {
        std::vector<nlohmann::json> cycles;
        nlohmann::json summary;
    };
    static Lines ParseLines(const std::string& out) {
        Lines lines;
        std::istringstream in(JsonLines(out));
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            if (j.contains("summary"))
                lines.summary = std::move(j);
            else
                lines.cycles.push_back(std::move(j));
        }
        return lines;
    }
    testing_support::TempFolder temp{"quillmar-prog"};
    std::filesystem::path dir;
};

TEST_F(ProgramTest, HeadlessStartUpLoadsTheGameSceneAfterTwoSeconds) {
    // Left by a game killed mid-write (no process has that id).
    std::ofstream(dir / ".QuillmarSave.tmp-999999999") << "{\"mGo";
    const Outcome o = RunProgram("--headless --seconds 3 --save-dir " + dir.string());
    EXPECT_FALSE(std::filesystem::exists(dir / ".QuillmarSave.tmp-999999999"));
    EXPECT_EQ(o.code, 0) << o.out;
    // The time is matched as printed, so a different start-up delay or rounding fails here. The 3
    // seconds of the run leave just under one second after the load at 2.02.
    EXPECT_NE(o.out.find("loading \"QuillmarScene\" after 2.02 s"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("scene \"QuillmarScene\" loaded"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "QuillmarSave"));  // the first run stores its record
}

// A headless menu that no one presses would wait forever: without a display, or with
// --headless that nothing stops, the pilot plays three matches and the program ends.
TEST_F(ProgramTest, AHeadlessRunWithNothingToDoPlaysThreeAutoplayedMatches) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    struct Case {
        std::string args, env;
        const char* says;  // the one line about it, or nothing
        int matchLines;
        bool summary;
    };
    const Case cases[] = {
        {"", noDisplay, "no display to open", 3, true},
        {"--headless", "", "--headless without --autoplay, --frames or --seconds: playing 3 matches", 3, true},
        // --frames or --seconds stop the run: the pilot plays until then and says where it stopped.
        {"--frames 100", noDisplay, "no display to open", 1, true},
        // Asked for by name: what was asked, no more.
        {"--autoplay", noDisplay, "no display to open", 1, false},
        {"--headless --seconds 3", "", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::filesystem::path save = dir / std::to_string(&c - cases);
        const Outcome o = RunProgram(c.args + " --seed 3 --save-dir " + save.string(), c.env);
        EXPECT_EQ(o.code, 0) << o.out;
        const std::string json = JsonLines(o.out);
        EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), c.matchLines + (c.summary ? 1 : 0)) << o.out;
        EXPECT_EQ(json.find("\"summary\":true") != std::string::npos, c.summary) << o.out;
        if (c.says) {
            const size_t at = o.out.find(c.says);
            ASSERT_NE(at, std::string::npos) << o.out;
            EXPECT_EQ(o.out.find(c.says, at + 1), std::string::npos) << o.out;  // once
            const std::string line = o.out.substr(at, o.out.find('\n', at) - at);
            // It says what it does instead: the autoplay pilot's three matches, or a headless run.
            EXPECT_TRUE(line.find("(as --headless --autoplay --matches 3)") != std::string::npos ||
                        line.find("running headless") != std::string::npos)
                << line;
        } else {
            EXPECT_EQ(o.out.find("autoplay pilot"), std::string::npos) << o.out;
        }
    }
}

TEST_F(ProgramTest, VersionNamesTheGamesVersionAndTheBuildsCommit) {
    const Outcome o = RunProgram("--version", "XDG_DATA_HOME=" + (dir / "data").string() + " ");
    EXPECT_EQ(o.code, 0) << o.out;
    // The about panel's version; the commit as git names it, marked when the tree had
    // changes, or "unknown" for a tree without its history.
    const std::regex line(std::string("quillmar ") + game::TorvelAdsManager::kVersion +
                          " \\(commit ([0-9a-f]{12}(-dirty)?|unknown)\\)\n");
    EXPECT_TRUE(std::regex_match(o.out, line)) << o.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // nothing ran
}

TEST_F(ProgramTest, InAWindowItRunsCappedAndWritesTheScreenshot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // The gles. run of this test draws the program through OpenGL ES, as the others do.
    const bool es = testing_support::TestGlApi() == engine::SdlPlatform::GlApi::Es;
    const Outcome o = RunProgram(std::string(es ? "--gl es " : "") + "--seconds 3 --screenshot " +
                                 (dir / "shot.png").string() + " --save-dir " + (dir / "save").string());
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.out.find("OpenGL ES") != std::string::npos, es) << o.out;
    EXPECT_NE(o.out.find("at most"), std::string::npos) << o.out;  // the frame cap is on
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 1000u);
    // No audio device here: one line says so, not the sound library's own page.
    EXPECT_EQ(o.out.find("ALSA lib"), std::string::npos) << o.out;
}

TEST_F(ProgramTest, BadOptionsGetOneLineNamingTheOptionAndCodeTwo) {
    struct Case {
        const char* args;
        const char* says;  // besides "see --help"
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--gl gles", "--gl: gles not in {core,es}"},
        {"--safe-area 10", "--safe-area \"10\": expected TOP,BOTTOM"},
        {"--safe-area 10,-1", "--safe-area \"10,-1\": expected TOP,BOTTOM"},
        {"--frames abc", "--frames \"abc\": expected a whole number from 1 to"},
        {"--frames 9223372036854775808", "--frames \"9223372036854775808\""},
        {"--matches 0 --autoplay", "--matches \"0\": expected a whole number from 1 to 1000000"},
        {"--seed -1", "--seed \"-1\": expected a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed \"18446744073709551616\""},
        {"--seconds nan", "--seconds \"nan\": expected a number above 0"},
        {"--seconds inf", "--seconds \"inf\""},
        {"--seconds 0", "--seconds \"0\""},
        {"--fps -3", "--fps \"-3\": expected a whole number from 0 (no cap) to 1000"},
        {"--window 1080", "--window \"1080\": expected WxH"},
        {"--window 0x960", "--window \"0x960\""},
        {"--window 540x-9", "--window \"540x-9\""},
        {"--save-dir ''", "--save-dir \"\": expected a path"},
        {"--assets ''", "--assets \"\": expected a path"},
        {"--screenshot ''", "--screenshot \"\": expected a path"},
        {"--matches 3", "--matches needs --autoplay"},
        {"--headless --screenshot shot.png", "--screenshot needs a window"},
        {"--host-video maybe", "--host-video \"maybe\": expected reward, none or late"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The save folder must stay untouched: the options are refused before anything runs.
        const Outcome o = RunProgram(c.args, "XDG_DATA_HOME=" + (dir / "data").string() + " ");
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("; see --help\n"), std::string::npos) << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
        EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    }
    // The help names what each option takes, never the parser's bare TEXT.
    const Outcome help = RunProgram("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* takes : {"--seed N", "--frames N", "--seconds S", "--save-dir DIR", "--assets DIR", "--matches N",
                              "--screenshot FILE", "--fps N", "--lang zh|en", "--host-video reward|none|late",
                              "--host-channel NAME", "--autoplay", "--version"})
        EXPECT_NE(help.out.find(takes), std::string::npos) << takes << "\n" << help.out;
    EXPECT_EQ(help.out.find("TEXT"), std::string::npos) << help.out;
}

TEST_F(ProgramTest, ASaveFolderThatCannotBeUsedExitsFourNamingIt) {
    std::ofstream(dir / "a-file") << "not a folder";
    struct Case {
        std::string env, saveDir;
        const char* says;
    };
    // The first two cases put a plain file where a folder is needed, as the save folder itself and
    // as its parent. In the third, a file size limit of 0 makes a write raise XFSZ, which would
    // normally kill the process. The trap ignores that signal, and an ignored signal stays ignored
    // across exec, so the write returns the "File too large" error for the program to report.
    const Case cases[] = {
        {"", (dir / "a-file").string(), "Not a directory"},
        {"", (dir / "a-file/save").string(), "Not a directory"},
        // A disk that takes no more bytes: the probe write fails as a full disk would.
        {"ulimit -f 0; trap '' XFSZ; exec ", (dir / "full").string(), "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveDir);
        const std::string cmd = "--headless --frames 5 --save-dir " + c.saveDir;
        // The limit has to be set in a shell that then becomes the program. The prefix opens a
        // double quote after bash -c and the extra quote after the arguments closes it, so the
        // whole command line is one bash script.
        const Outcome o = c.env.empty() ? RunProgram(cmd) : RunProgram(cmd + "\"", "bash -c \"" + c.env);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find("cannot use the save folder"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    }
}

// A save the running game cannot write (here the file grows past what the process may
// write) ends the run as soon as it fails, with code 4 and the reason, before the match
// it was for is played; the record on the disk stays whole.
TEST_F(ProgramTest, ASaveThatFailsInTheRunningGameExitsFourAndKeepsTheStoredRecord) {
    const auto save = dir / "save";
    std::filesystem::create_directories(save);
    // A long name makes the record larger than the limit; the start-up probe stays under it.
    const std::string record = R"({"mGold":0,"mTrophy":0,"myPlayerName":")" + std::string(1500, 'n') +
                               R"(","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
                               R"("myStarNumLv":0,"myStarPowerLv":0,"Level":4,"mPowerWave":0})";
    std::ofstream(save / "QuillmarSave") << record;
    const Outcome o = RunProgram("--headless --autoplay --seconds 20 --save-dir " + save.string() + "\"",
                                 "bash -c \"ulimit -f 1; trap '' XFSZ; exec ");
    EXPECT_EQ(o.code, 4) << o.out;
    const std::string line = "quillmar: cannot use the save folder: ";
    EXPECT_NE(o.out.find(line), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find(line), o.out.rfind(line)) << o.out;
    EXPECT_NE(o.out.find("File too large"), std::string::npos) << o.out;
    EXPECT_TRUE(ParseLines(o.out).cycles.empty()) << o.out;
    std::ifstream in(save / "QuillmarSave");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record);
}

// In a window the player reads why the game ends: a card over the whole window, at
// start-up and when the running game cannot read or write its save. Autoplay closes it.
TEST_F(ProgramTest, InAWindowASaveFailureShowsItsReasonBeforeCodeFour) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::ofstream(dir / "a-file") << "not a folder";
    std::filesystem::create_directories(dir / "running" / "QuillmarSave");  // a folder in the save's place
    struct Case {
        const char* what;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"at start-up", "--lang en --save-dir " + (dir / "a-file").string(), "Not a directory"},
        {"in the running game", "--lang zh --save-dir " + (dir / "running").string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shot = dir / "shot.png";
        std::filesystem::remove(shot);
        const Outcome o = RunProgram("--autoplay --quiet --seconds 30 --screenshot " + shot.string() + " " + c.args);
        EXPECT_EQ(o.code, 4) << o.out;
        // stderr says it once, as a headless run does.
        const std::string line = "quillmar: cannot use the save folder: ";
        EXPECT_NE(o.out.find(line), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find(line), o.out.rfind(line)) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;

        // The last frame is the card: light in the middle under a red stripe, on a dark veil,
        // with the title's dark letters in its top band.
        engine::Image8 img;
        std::string error;
        ASSERT_TRUE(engine::PngFile::Read(shot, &img, &error)) << error;
        const auto at = [&](float fx, float fy) {
            const size_t i = (static_cast<size_t>(fy * img.height) * img.width + static_cast<size_t>(fx * img.width)) * 4;
            return std::array<int, 3>{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
        };
        const auto veil = at(0.5f, 0.05f), card = at(0.5f, 0.6f), stripe = at(0.5f, 0.2275f);
        EXPECT_LT(veil[0] + veil[1] + veil[2], 150);
        EXPECT_GT(card[0] + card[1] + card[2], 700);
        EXPECT_GT(stripe[0], 180);
        EXPECT_LT(stripe[1], 110);
        int ink = 0;
        for (float fy = 0.255f; fy < 0.31f; fy += 0.002f)
            for (float fx = 0.1f; fx < 0.9f; fx += 0.004f) {
                const auto p = at(fx, fy);
                ink += p[0] + p[1] + p[2] < 300;
            }
        EXPECT_GT(ink, 100) << "dark samples in the title band: " << ink;
    }
}

// A run cut on the result screen: its line has the match's outcome and the save's figures
// as the file holds them, while the trophies are still being counted and after the count
// was stored, before the coins land.
TEST_F(ProgramTest, ALineCutOnTheResultScreenHasTheOutcomeAndTheStoredFigures) {
    const auto record = [&](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "QuillmarSave")
            << R"({"mGold":5,"mTrophy":20,"myPlayerName":"Player","ArrShopEnemy":[3],"myStarNumLv":0,)"
               R"("myStarPowerLv":0,"Level":4,"mPowerWave":0})";
    };
    const std::string run = "--headless --autoplay --quiet --seed 3 --save-dir ";
    record(dir / "whole");
    const Outcome whole = RunProgram(run + (dir / "whole").string());
    ASSERT_EQ(whole.code, 0) << whole.out;
    const auto full = nlohmann::json::parse(JsonLines(whole.out));
    ASSERT_EQ(full["outcome"], "win") << whole.out;
    ASSERT_GT(full["trophyChange"].get<double>(), 0) << whole.out;  // there is a count to cut
    const double matchSeconds = full["seconds"].get<double>();

    int counting = 0, counted = 0;
    // The start-up scene, the menu and the search take about 6 s before the match.
    for (double cut = matchSeconds + 5.5; cut < matchSeconds + 10; cut += 0.15) {
        const auto folder = dir / ("cut" + std::to_string(cut));
        record(folder);
        const Outcome o = RunProgram(run + folder.string() + " --seconds " + std::to_string(cut));
        ASSERT_EQ(o.code, 0) << o.out;
        const auto line = nlohmann::json::parse(JsonLines(o.out));
        std::ifstream in(folder / "QuillmarSave");
        const auto file = nlohmann::json::parse(in);
        SCOPED_TRACE("cut at " + std::to_string(cut) + " s: " + line.dump() + "; file " + file.dump());
        EXPECT_EQ(line["trophies"].get<double>(), file["mTrophy"].get<double>());
        EXPECT_EQ(line["gold"].get<int>(), file["mGold"].get<int>());
        EXPECT_EQ(line["Level"].get<int>(), file["Level"].get<int>());
        EXPECT_EQ(line["trophyChange"].get<double>(), file["mTrophy"].get<double>() - 20);
        EXPECT_EQ(line["goldChange"].get<int>(), file["mGold"].get<int>() - 5);
        if (line["outcome"] == "unfinished") continue;
        EXPECT_EQ(line["outcome"], "win");
        EXPECT_EQ(line["seconds"].get<double>(), matchSeconds);
        if (file["mTrophy"].get<double>() == 20)
            ++counting;  // the count is not stored yet
        else
            ++counted;
    }
    EXPECT_GT(counting, 0) << "no cut fell into the trophy count";
    EXPECT_GT(counted, 0) << "no cut fell after the count was stored";
}

TEST_F(ProgramTest, CountersAtTheIntLimitsStopThereAfterMatches) {
    std::filesystem::create_directories(dir);
    // Level and gold start at the largest int and mPowerWave at the smallest, so one more step up
    // or down would overflow. Adding 1 to Level must leave 2147483647, and lowering mPowerWave
    // must end at 0 instead of wrapping to a large positive number.
    std::ofstream(dir / "QuillmarSave")
        << R"({"mGold":2147483647,"mTrophy":0,"myPlayerName":"Player","ArrShopEnemy":[3],"myStarNumLv":0,)"
           R"("myStarPowerLv":0,"Level":2147483647,"mPowerWave":-2147483648})";
    // Two matches, so the second one starts with counters that have already been through a result.
    const Outcome o = RunProgram("--headless --autoplay --quiet --matches 2 --seed 5 --save-dir " + dir.string());
    EXPECT_EQ(o.code, 0) << o.out;
    std::ifstream rec(dir / "QuillmarSave");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"Level\":2147483647"), std::string::npos) << text;
    EXPECT_NE(text.find("\"mPowerWave\":0"), std::string::npos) << text;
}

// The runs get separate folders with equal records because a match changes its save; in a shared
// folder the second run would start from a different level.
TEST_F(ProgramTest, AutoplayReportsTheSameMatchForTheSameSeed) {
    WriteRecord(dir / "a", 3);
    WriteRecord(dir / "b", 3);
    const Outcome a = RunProgram("--headless --autoplay --quiet --seed 7 --save-dir " + (dir / "a").string());
    const Outcome b = RunProgram("--headless --autoplay --quiet --seed 7 --save-dir " + (dir / "b").string());
    EXPECT_EQ(a.code, 0) << a.out;
    const std::string lines = JsonLines(a.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << a.out;
    EXPECT_NE(lines.find("\"outcome\":\""), std::string::npos);
    // The report lines are compared whole, so a field that differs between equal runs, such as a
    // wall-clock time or the save path, would break this.
    EXPECT_EQ(lines, JsonLines(b.out));
}

TEST_F(ProgramTest, SeveralMatchesEndWithASummary) {
    WriteRecord(dir, 3);
    const Outcome o = RunProgram("--headless --autoplay --quiet --matches 3 --seed 3 --save-dir " + dir.string());
    EXPECT_EQ(o.code, 0) << o.out;
    const std::string lines = JsonLines(o.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4) << o.out;
    // The summary's totals are the lines' own.
    const auto [cycles, summary] = ParseLines(o.out);
    int wins = 0, losses = 0, matches = 0;
    double seconds = 0;
    for (const nlohmann::json& j : cycles) {
        ++matches;
        wins += j["outcome"] == "win";
        losses += j["outcome"] == "loss";
        seconds += j["seconds"].get<double>();
    }
    ASSERT_FALSE(summary.is_null()) << o.out;
    EXPECT_EQ(summary["matches"], matches);
    EXPECT_EQ(summary["wins"], wins);
    EXPECT_EQ(summary["losses"], losses);
    EXPECT_NEAR(summary["meanSeconds"].get<double>(), seconds / matches, 0.01);
    // Each match counted on the record by its result screen, the last one too.
    std::ifstream rec(dir / "QuillmarSave");
    std::string text((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"Level\":6"), std::string::npos) << text;
}

// A run cut short by --seconds reports each cycle once, with only what it changed: the
// lines' changes add up to what the save went through, whether the cut falls on a menu
// before any start, on the menu after a result, or in a match.
TEST_F(ProgramTest, AutoplayCutShortReportsEachCycleOnce) {
    const double trophies0 = 1800;
    const int gold0 = 5000;
    for (const char* seconds : {"4", "30", "34", "38"}) {
        SCOPED_TRACE(seconds);
        const auto save = dir / seconds;
        std::filesystem::create_directories(save);
        std::ofstream(save / "QuillmarSave")
            << R"({"mGold":5000,"mTrophy":1800,"myPlayerName":"Player","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
               R"("myStarNumLv":8,"myStarPowerLv":8,"Level":3,"mPowerWave":0})";
        const Outcome o = RunProgram(std::string("--headless --autoplay --quiet --matches 2 --seed 3 --seconds ") +
                                     seconds + " --save-dir " + save.string());
        ASSERT_EQ(o.code, 0) << o.out;
        const auto [cycles, summary] = ParseLines(o.out);
        double trophyChanges = 0;
        int goldChanges = 0;
        for (const nlohmann::json& j : cycles) {
            trophyChanges += j["trophyChange"].get<double>();
            goldChanges += j["goldChange"].get<int>() - j["shopSpent"].get<int>();
            // A cycle stopped before its match began played nothing.
            if (j["outcome"] == "unfinished" && j["seconds"].get<double>() == 0) {
                EXPECT_EQ(j["dice"]["my"], 0) << j.dump();
            }
        }
        ASSERT_FALSE(summary.is_null()) << o.out;
        EXPECT_DOUBLE_EQ(trophies0 + trophyChanges, summary["trophies"].get<double>()) << o.out;
        EXPECT_EQ(gold0 + goldChanges, summary["gold"].get<int>()) << o.out;
    }
    // Stopped before the start-up scene read the save: nothing is said of the save.
    WriteRecord(dir / "early", 3);
    const Outcome early = RunProgram("--headless --autoplay --quiet --seconds 1 --save-dir " + (dir / "early").string());
    ASSERT_EQ(early.code, 0) << early.out;
    const std::string earlyLines = JsonLines(early.out);
    const auto first = nlohmann::json::parse(earlyLines.substr(0, earlyLines.find('\n')));
    EXPECT_EQ(first["outcome"], "unfinished");
    for (const char* field : {"trophies", "trophyChange", "gold", "goldChange", "Level"})
        EXPECT_TRUE(first[field].is_null()) << field << ": " << early.out;
}

TEST_F(ProgramTest, BrokenTablesStopStartUpWithCodeThreeNamingThePlaceAndKeepTheSave) {
    struct Case {
        const char* table;
        const char* text;
        const char* says;
        const char* lang = "";
    };
    const std::string brokenStages =
        R"([{"name":"a","picture":"p","number":0,"ainumber":"0-2147483647","difficulty":0,"obstacle":-1,"buff":5}])";
    const Case cases[] = {
        {"ShopDate", "[{\"ShopName\": ", "Quillmar/Config/ShopDate: not valid JSON"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":3,"Nmoney":0,"Power":1e999,"Pmoney":0}])",
         "Quillmar/Config/EnemyUpdate: row 0 field \"Power\" holds 1e999"},
        {"EnemyUpdate", R"([{"Grade":1,"Number":100000,"Nmoney":0,"Power":1,"Pmoney":0}])",
         "Quillmar/Config/EnemyUpdate: row 0 field \"Number\" is 100000, outside the allowed range 0 to 500"},
        // The stage table of the language in use.
        {"StageDate", brokenStages.c_str(), "Quillmar/Config/StageDate: row 0 field \"ainumber\"", "--lang en"},
        {"StageDate_zh", "[", "Quillmar/Config/StageDate_zh: not valid JSON", "--lang zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // A copy of the shipped assets with one table broken.
        const auto assets = dir / "assets";
        std::filesystem::remove_all(assets);
        std::filesystem::copy(QUILLMAR_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        std::ofstream(assets / "Quillmar/Config" / (std::string(c.table) + ".json")) << c.text;
        WriteRecord(dir / "save", 4);
        const Outcome o = RunProgram(std::string(c.lang) + " --headless --seconds 3 --assets " + assets.string() +
                                     " --save-dir " + (dir / "save").string());
        EXPECT_EQ(o.code, 3) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
        std::ifstream rec(dir / "save/QuillmarSave");
        std::string text((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"Level\":4"), std::string::npos);
    }
}

TEST_F(ProgramTest, TheOtherLanguagesStageTableMissingOrBrokenIsOneWarningLine) {
    struct Case {
        const char* table;                // of the language not in use
        std::optional<std::string> text;  // nullopt: the file is removed
        const char* args;
        const char* env;
    };
    const Case cases[] = {
        {"StageDate", std::nullopt, "--lang zh", ""},
        {"StageDate", std::string("[{\"name\":"), "--lang zh", ""},
        // Chinese by default: no option and no locale.
        {"StageDate", std::string("[]"), "", "env -u LC_ALL -u LC_MESSAGES -u LANG "},
        {"StageDate_zh", std::nullopt, "--lang en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.args);
        const auto assets = dir / "assets";
        std::filesystem::remove_all(assets);
        std::filesystem::copy(QUILLMAR_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        const auto file = assets / "Quillmar/Config" / (std::string(c.table) + ".json");
        if (c.text)
            std::ofstream(file) << *c.text;
        else
            std::filesystem::remove(file);
        const Outcome o = RunProgram(std::string(c.args) + " --headless --quiet --seconds 3 --assets " +
                                         assets.string() + " --save-dir " + (dir / "save").string(),
                                     c.env);
        EXPECT_EQ(o.code, 0) << o.out;
        // --quiet leaves warnings only: this one line.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
        EXPECT_NE(o.out.find(std::string("Quillmar/Config/") + c.table + ": "), std::string::npos) << o.out;
    }
}

// Seven matches from a fresh save: two result screens in every match close the banner,
// every third result screen also asks for an interstitial and closes it once more.
TEST_F(ProgramTest, AutoplayCountsTheHostCallsOfEachMatch) {
    // Counts occurrences that stand at the end of an output line, so a value that continues with
    // more digits is not taken for the shorter one. The end-of-text test comes first and keeps the
    // index in range when the match is the last thing printed.
    const auto count = [](const std::string& out, const std::string& line) {
        int n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            n += at + line.size() == out.size() || out[at + line.size()] == '\n';
        return n;
    };
    std::string first;
    for (const char* run : {"a", "b"}) {
        // Runs without --quiet, unlike the other autoplay tests, and compares the host calls in
        // the log with the counts in the report lines.
        const Outcome o = RunProgram("--headless --autoplay --matches 7 --seed 2 --save-dir " + (dir / run).string());
        ASSERT_EQ(o.code, 0) << o.out;
        EXPECT_EQ(count(o.out, "ChaPingId..........."), 2);
        // Seven matches with two closings make 14, and the third and sixth results add one each:
        // 16.
        EXPECT_EQ(count(o.out, "VisableBanner...........0"), 16);
        std::istringstream in(JsonLines(o.out));
        std::string line;
        int matches = 0, banners = 0, interstitials = 0;
        while (std::getline(in, line)) {
            if (line.find("\"summary\"") != std::string::npos) continue;
            ++matches;
            // Reads the integer after "key": in the line. The 3 skips the two quotes and the
            // colon, so for the 13 letters of VisableBanner the number starts 16 characters on. A
            // key that is absent counts as 0.
            const auto number = [&](const std::string& key) {
                const size_t at = line.find("\"" + key + "\":");
                return at == std::string::npos ? 0 : std::stoi(line.substr(at + key.size() + 3));
            };
            // Checked before the numbers are read, so that a 0 means no such call and not a line
            // without host counts.
            ASSERT_NE(line.find("\"host\":{"), std::string::npos) << line;
            banners += number("VisableBanner");
            interstitials += number("ShowChaPing");
            EXPECT_EQ(number("ShowChaPing"), matches % 3 == 0 ? 1 : 0) << line;
        }
        EXPECT_EQ(matches, 7);
        EXPECT_EQ(banners, 16);
        EXPECT_EQ(interstitials, 2);
        if (first.empty())
            first = JsonLines(o.out);
        else
            EXPECT_EQ(JsonLines(o.out), first);
    }
}

// Six cycles from a fresh save through the real screens: the save holds exactly what
// the lines say was won and spent, and the same seed plays the same cycles.
TEST_F(ProgramTest, AutoplayFromAFreshSaveAddsUpToTheSave) {
    std::string first;
    for (const char* run : {"a", "b"}) {
        const auto save = dir / run;
        const Outcome o = RunProgram("--headless --autoplay --matches 6 --seed 4 --quiet --save-dir " + save.string());
        ASSERT_EQ(o.code, 0) << o.out;
        std::istringstream in(JsonLines(o.out));
        std::string line;
        int lines = 0, gold = 0, tutorials = 0;
        double trophies = 0;
        bool summary = false;
        while (std::getline(in, line)) {
            const auto j = nlohmann::json::parse(line);
            if (j.contains("summary")) {
                summary = true;
                continue;
            }
            ++lines;
            // The autoplay buys skins on the menu before a match when the gold covers one.
            gold += j["goldChange"].get<int>() - j["shopSpent"].get<int>();
            trophies += j["trophyChange"].get<double>();
            tutorials += j["tutorial"].get<bool>();
            // A fresh save starts at level 0 and gains one level per match, so the level after a
            // cycle equals the number of lines read so far.
            EXPECT_EQ(j["Level"].get<int>(), lines);
            // The running total must match at every line, not just at the end, so two errors that
            // cancel out are still caught.
            EXPECT_EQ(j["gold"].get<int>(), gold);
            EXPECT_TRUE(j.contains("opponentTrophies"));
            EXPECT_TRUE(j["host"].is_object());
        }
        EXPECT_EQ(lines, 6);
        EXPECT_TRUE(summary);
        EXPECT_EQ(tutorials, 3);
        std::ifstream rec(save / "QuillmarSave");
        // The stored record is read with the game's own parser and compared as values, so its
        // field order and number format do not matter here.
        const ReqData r = ReqData::FromJson(std::string((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>()));
        EXPECT_EQ(r.mGold, gold);
        EXPECT_EQ(r.mTrophy, trophies);
        EXPECT_EQ(r.Level, 6);
        // The first run supplies the expected report and the second, in its own folder with the
        // same seed, must repeat it exactly.
        if (first.empty()) {
            first = JsonLines(o.out);
        } else {
            EXPECT_EQ(JsonLines(o.out), first);
        }
    }
}

TEST_F(ProgramTest, TheHostsChannelReachesTheBridgeOnce) {
    // One second is enough: the channel is handed over before the game scene loads.
    const Outcome o = RunProgram("--headless --seconds 1 --host-channel store-7 --save-dir " + dir.string());
    EXPECT_EQ(o.code, 0) << o.out;
    const size_t at = o.out.find("channel store-7");
    EXPECT_NE(at, std::string::npos) << o.out;
    // The search resumes one character after the first hit, so a second announcement is found. If
    // there was no first hit, npos + 1 wraps to 0 and the search just covers the whole text again.
    EXPECT_EQ(o.out.find("channel store-7", at + 1), std::string::npos);
}

}  // namespace

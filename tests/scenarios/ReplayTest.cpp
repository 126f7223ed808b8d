// Recordings and replays as a user runs them: a game recorded headless or in a window
// replays to the same lines and the same save bytes; a cut, damaged, foreign or
// diverging recording says so in one line with its exit code; and the golden games kept
// beside the tests still play as they were recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRun.h"
#include "TestFolders.h"

namespace fs = std::filesystem;

namespace {

struct Played {
    int code = -1;
    std::string out;  // stdout: the game's lines
    std::string err;  // stderr: the log and the replay's last line
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

const fs::path kGoldens = fs::path(QUILLMAR_SOURCE_ASSETS).parent_path() / "tests" / "replays";

// A save past the tutorial.
std::string Save(int gold, int trophies, int units, int power) {
    return "{\"mGold\":" + std::to_string(gold) + ",\"mTrophy\":" + std::to_string(trophies) +
           ".0,\"myPlayerName\":\"Player\",\"ArrShopEnemy\":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
           "\"myStarNumLv\":" +
           std::to_string(units) + ",\"myStarPowerLv\":" + std::to_string(power) + ",\"Level\":3,\"mPowerWave\":0}";
}

class ReplayTest : public ::testing::Test {
protected:
    Played Run(const std::string& args) {
        const fs::path err = temp_ / ("stderr-" + std::to_string(++runs_));
        const testing_support::Outcome run = testing_support::RunProgram(args, "", err.string());
        Played o;
        o.out = run.out;
        o.code = run.code;
        o.err = ReadFile(err);
        return o;
    }
    // Records a headless autoplay game from `save` and gives what it printed.
    Played Record(const fs::path& recording, const std::string& save, const std::string& args) {
        fs::create_directories(temp_ / "played");
        WriteFile(temp_ / "played" / "QuillmarSave", save);
        return Run("--headless --quiet --save-dir " + (temp_ / "played").string() + " --record " + recording.string() +
                   " " + args);
    }
    Played Replay(const fs::path& recording, const std::string& folder, const std::string& extra = "") {
        return Run("--quiet --replay " + recording.string() + " --save-dir " + (temp_ / folder).string() + " " + extra);
    }
    std::string SaveIn(const std::string& folder) { return ReadFile(temp_ / folder / "QuillmarSave"); }

    testing_support::TempFolder temp_{"quillmar-replay"};
    int runs_ = 0;
};

TEST_F(ReplayTest, AnAutoplayGameReplaysToTheSameLinesAndSave) {
    const fs::path rec = temp_ / "game.qmr";
    const Played played = Record(rec, Save(800, 160, 3, 2), "--seed 77 --autoplay --matches 3 --lang en");
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_NE(played.out.find("\"summary\":true"), std::string::npos) << played.out;

    const Played replayed = Replay(rec, "replayed");
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(SaveIn("replayed"), SaveIn("played"));
    EXPECT_NE(replayed.err.find("played to its end"), std::string::npos) << replayed.err;

    // The replay's folder must not hold a save of its own: it would be overwritten.
    const Played again = Replay(rec, "replayed");
    EXPECT_EQ(again.code, 2);
    EXPECT_NE(again.err.find("already holds a save"), std::string::npos) << again.err;
    // What changes the game comes from the recording alone.
    const Played seeded = Run("--replay " + rec.string() + " --seed 3");
    EXPECT_EQ(seeded.code, 2);
    EXPECT_NE(seeded.err.find("--seed"), std::string::npos) << seeded.err;
}

TEST_F(ReplayTest, ACutRecordingPlaysToItsLastWholeFrameAndSaysWhere) {
    const fs::path rec = temp_ / "game.qmr";
    const Played played = Record(rec, Save(0, 400, 0, 0), "--seed 5 --autoplay --matches 2 --lang zh");
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string bytes = ReadFile(rec);
    // Cut inside the second match, as a crash would leave it.
    const fs::path cut = temp_ / "cut.qmr";
    WriteFile(cut, bytes.substr(0, bytes.size() * 3 / 4 + 1));
    const Played replayed = Replay(cut, "cut");
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("was cut short at byte"), std::string::npos) << replayed.err;
    EXPECT_NE(replayed.err.find("up to its last whole frame"), std::string::npos) << replayed.err;
    // The first match's line, as recorded, then the cycle it stopped in.
    const std::string firstLine = played.out.substr(0, played.out.find('\n') + 1);
    EXPECT_EQ(replayed.out.substr(0, firstLine.size()), firstLine);
    EXPECT_NE(replayed.out.find("\"outcome\":\"unfinished\""), std::string::npos) << replayed.out;
}

TEST_F(ReplayTest, DamagedForeignAndDivergingRecordingsSaySoWithTheirCodes) {
    const fs::path rec = temp_ / "game.qmr";
    ASSERT_EQ(Record(rec, Save(0, 250, 1, 1), "--seed 9 --autoplay --matches 1").code, 0);
    const std::string bytes = ReadFile(rec);

    std::string damaged = bytes;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
    WriteFile(temp_ / "damaged.qmr", damaged);
    const Played d = Replay(temp_ / "damaged.qmr", "damaged");
    EXPECT_EQ(d.code, 3) << d.err;
    EXPECT_NE(d.err.find("is damaged at byte"), std::string::npos) << d.err;
    EXPECT_TRUE(d.out.empty()) << "nothing plays from a damaged recording";

    std::string other = bytes;
    const size_t build = other.find("\"build\":\"");
    ASSERT_NE(build, std::string::npos);
    other[build + 9] = other[build + 9] == '9' ? '8' : '9';
    WriteFile(temp_ / "other.qmr", other);
    const Played o = Replay(temp_ / "other.qmr", "other");
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("was recorded by build"), std::string::npos) << o.err;

    WriteFile(temp_ / "text.qmr", "{\"mGold\":1}");
    EXPECT_EQ(Replay(temp_ / "text.qmr", "text").code, 2);

    // Tables that play differently: the replay notices at its first checkpoint.
    const fs::path assets = temp_ / "assets";
    const fs::path source = fs::path(QUILLMAR_SOURCE_ASSETS);
    fs::create_directories(assets / "Quillmar");
    for (const auto& entry : fs::directory_iterator(source / "Quillmar"))
        if (entry.path().filename() != "Config") fs::create_directory_symlink(entry.path(), assets / "Quillmar" / entry.path().filename());
    fs::copy(source / "Quillmar" / "Config", assets / "Quillmar" / "Config");
    for (const char* table : {"StageDate.json", "StageDate_zh.json"}) {
        const fs::path file = assets / "Quillmar" / "Config" / table;
        std::string stages = ReadFile(file);
        const size_t row = stages.find("\"ainumber\": \"8-11\"");
        ASSERT_NE(row, std::string::npos) << table;
        stages.replace(row, 18, "\"ainumber\": \"2-3\"");
        fs::remove(file);
        WriteFile(file, stages);
    }
    const Played v = Replay(rec, "diverged", "--assets " + assets.string());
    EXPECT_EQ(v.code, 6) << v.err;
    EXPECT_NE(v.err.find("left its recording after"), std::string::npos) << v.err;
}

// The games kept beside the tests: a change of behaviour shows up here. When the change
// is meant, `bash tests/replays/record.sh` records them again.
TEST_F(ReplayTest, GoldenGamesPlayAsRecorded) {
    // Recorded by the x86-64 build, they play to the same checkpoints on the arm64 one too.
    for (const char* name : {"tutorial", "silver-late", "legend", "window"}) {
        SCOPED_TRACE(name);
        const Played p = Replay(kGoldens / (std::string(name) + ".qmr"), name);
        EXPECT_EQ(p.code, 0) << p.err;
        EXPECT_NE(p.err.find("played to its end"), std::string::npos) << p.err;
        EXPECT_EQ(p.out, ReadFile(kGoldens / (std::string(name) + ".lines")))
            << "if the change is meant: bash tests/replays/record.sh";
        EXPECT_EQ(SaveIn(name), ReadFile(kGoldens / (std::string(name) + ".save")))
            << "if the change is meant: bash tests/replays/record.sh";
    }
}

// A person's game in a real window (drags, button presses, the name field, a rewarded
// video), driven through the X server and replayed headless to the same save bytes. It
// gets an X server of its own where it can, so no other test's window takes its clicks.
TEST_F(ReplayTest, AGamePlayedInAWindowReplaysHeadlessToTheSameSave) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    std::string server;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
        server = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' ";
    else if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display and no xvfb-run";
    const fs::path played = temp_ / "window";
    fs::create_directories(played);
    WriteFile(played / "QuillmarSave", Save(500, 100, 0, 0));
    const fs::path rec = temp_ / "window.qmr";
    const std::string drive = server + "bash " + (kGoldens / "drive_window.sh").string() + " " + QUILLMAR_BINARY + " " +
                              played.string() + " " + rec.string() + " 2>" + (temp_ / "drive.err").string();
    ASSERT_EQ(std::system(drive.c_str()), 0) << ReadFile(temp_ / "drive.err");
    const std::string save = ReadFile(played / "QuillmarSave");
    // The name typed and the upgrade bought after its video are in the save.
    EXPECT_NE(save.find("\"myPlayerName\":\"Ada\""), std::string::npos) << save;
    EXPECT_NE(save.find("\"myStarNumLv\":1"), std::string::npos) << save;

    const Played replayed = Replay(rec, "replayed");
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("played to its end"), std::string::npos) << replayed.err;
    EXPECT_EQ(SaveIn("replayed"), save);
}

}  // namespace

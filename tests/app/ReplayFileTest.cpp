// The recording's file: what is written reads back the same, a file cut anywhere gives
// its whole frames and says where it was cut, and a damaged or foreign file is refused
// with the exit code that tells which.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestFolders.h"
#include "app/ReplayError.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"

using namespace app;

namespace {

// Three kinds of test share one recording held in memory: the helpers below build its input
// events, and the fixture's set-up puts them into a header and a list of frames. Write sends these
// through ReplayWriter to a file on disk and hands back the file's raw bytes. The tests then parse
// those bytes whole, shortened or altered, and compare the resulting tape with the frames in
// memory, or look only at the exit code that the ReplayError carries.
ReplayEvent Pointer(int type, float x, float y) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pointer;
    e.code = type;
    e.x = x;
    e.y = y;
    return e;
}

ReplayEvent Key(int code, bool down, bool shift) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.code = code;
    e.down = down;
    e.shift = shift;
    return e;
}

// A safe-area event has no fields of its own here: the top inset travels in x and the bottom one
// in y.
ReplayEvent SafeArea(float top, float bottom) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::SafeArea;
    e.x = top;
    e.y = bottom;
    return e;
}

ReplayEvent Typed(ReplayEvent::Kind kind, const std::string& text, int cursor = 0) {
    ReplayEvent e;
    e.kind = kind;
    e.text = text;
    e.cursor = cursor;
    return e;
}

class ReplayFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        header_.build = "7.1.0";
        // The largest 64-bit unsigned value, so a seed that passed through a signed or
        // floating-point number on its way would not compare equal.
        header_.seed = 18446744073709551615ull;
        header_.lang = "en";
        header_.hostVideo = "late";
        header_.hostChannel = "store";
        header_.autoplay = true;
        header_.matches = 4;
        header_.desktopHost = true;
        // 150 frames: two checkpoints and a tail, every kind of event and answers.
        for (int i = 0; i < 150; ++i) {
            ReplayFrame f;
            // The first 100 frames share one time step, and from frame 100 on it differs in every
            // frame (0.0176 at frame 100), so both repeated and changing steps are written.
            f.dt = i < 100 ? 0.02f : 0.0166f + static_cast<float>(i) * 1e-5f;
            if (i == 0) f.events = {SafeArea(96.5f, 60)};
            if (i == 3) f.events = {Pointer(0, 540.5f, 100.25f), Pointer(1, 541, 300), Pointer(2, 541, 900)};
            if (i == 70) f.events = {Key(9, true, false), Typed(ReplayEvent::Kind::Composition, "ni", 2),
                                     Typed(ReplayEvent::Kind::Text, "你好"), Key(4, true, true), Key(4, false, true)};
            if (i == 0) f.answers = {{"TorvelAdsManager", "SendChannelInfo", "store"}};
            if (i == 130) f.answers = {{"TorvelAdsManager", "VideoRewardCallBack", ""}};
            frames_.push_back(f);
        }
    }

    // Writes the frames as the recorder does; `close` writes the end.
    std::string Write(bool close = true) {
        const auto path = folder_ / "game.qmr";
        {
            ReplayWriter w(path.string(), header_, {{"QuillmarSave", "{\"mGold\":5}"}, {"QuillmarSave.bak", "\x01\x02"}});
            for (size_t i = 0; i < frames_.size(); ++i) {
                w.BeginFrame(frames_[i].dt, frames_[i].events);
                w.Answers(frames_[i].answers);
                // Frames are counted from 1 here: i = 63 gives checkpoint 64 with fingerprint
                // 1063, and i = 127 gives 128 with 1127.
                if ((i + 1) % 64 == 0) w.Checkpoint(i + 1, 1000 + i);
            }
            if (close) w.Checkpoint(frames_.size(), 42, true);
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void ExpectFramesMatch(const ReplayTape& tape, size_t count) {
        // Both sizes are asserted first because the loop indexes both vectors. Time steps must
        // then match exactly, with no tolerance; answers are not compared here.
        ASSERT_LE(count, frames_.size());
        ASSERT_EQ(tape.frames.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(tape.frames[i].dt, frames_[i].dt) << "frame " << i;
            EXPECT_EQ(tape.frames[i].events, frames_[i].events) << "frame " << i;
        }
    }

    // Gives 0 when the bytes are accepted. A refusal must also name the file in its message; any
    // exception other than ReplayError goes through and fails the test.
    int ExitCodeOf(const std::string& bytes) {
        try {
            ReplayReader::Parse(bytes, "game.qmr", "7.1.0");
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find("game.qmr"), std::string::npos) << e.what();
            return e.exitCode();
        }
        return 0;
    }

    testing_support::TempFolder folder_{"quillmar-replayfile"};
    ReplayHeader header_;
    // GoogleTest builds a new fixture for each test, so a frame added by one test is not seen by
    // the next.
    std::vector<ReplayFrame> frames_;
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const std::string bytes = Write();
    const ReplayTape tape = ReplayReader::Parse(bytes, "game.qmr", "7.1.0");
    EXPECT_TRUE(tape.closed);
    EXPECT_EQ(tape.header.seed, header_.seed);
    EXPECT_EQ(tape.header.lang, "en");
    EXPECT_EQ(tape.header.hostVideo, "late");
    EXPECT_EQ(tape.header.hostChannel, "store");
    EXPECT_TRUE(tape.header.autoplay);
    EXPECT_EQ(tape.header.matches, 4);
    EXPECT_TRUE(tape.header.desktopHost);
    ASSERT_EQ(tape.saveFiles.size(), 2u);
    EXPECT_EQ(tape.saveFiles[0], (std::pair<std::string, std::string>{"QuillmarSave", "{\"mGold\":5}"}));
    EXPECT_EQ(tape.saveFiles[1].second, "\x01\x02");
    ExpectFramesMatch(tape, frames_.size());
    EXPECT_EQ(tape.frames[0].answers, frames_[0].answers);
    EXPECT_EQ(tape.frames[130].answers, frames_[130].answers);
    ASSERT_EQ(tape.checkpoints.size(), 3u);
    EXPECT_EQ(tape.checkpoints[1].frame, 128u);
    // 1000 + i for the 128th frame, where i is 127.
    EXPECT_EQ(tape.checkpoints[1].fingerprint, 1127u);
    EXPECT_EQ(tape.checkpoints[2].fingerprint, 42u);
    // A frame that repeats the last time step and takes no input costs one byte.
    frames_.push_back(ReplayFrame{frames_.back().dt, {}, {}});
    EXPECT_EQ(Write().size() - bytes.size(), 1u);
}

TEST_F(ReplayFileTest, AFileCutAnywhereGivesItsWholeFrames) {
    // Without the closing checkpoint the last one is at frame 128, yet the 22 frames after it must
    // still be read.
    const std::string bytes = Write(false);
    const ReplayTape whole = ReplayReader::Parse(bytes, "game.qmr", "7.1.0");
    EXPECT_FALSE(whole.closed);
    ExpectFramesMatch(whole, frames_.size());
    size_t lastFrames = 0;
    // Nine bytes is the shortest cut that keeps byte 8, the one the next test changes to get a
    // foreign format; a refusal here must therefore be 3, not 2.
    for (size_t n = 9; n < bytes.size(); ++n) {
        const std::string cut = bytes.substr(0, n);
        ReplayTape tape;
        try {
            tape = ReplayReader::Parse(cut, "game.qmr", "7.1.0");
        } catch (const ReplayError& e) {
            // Only a cut inside the header leaves nothing to play.
            EXPECT_EQ(e.exitCode(), 3) << n;
            EXPECT_LT(n, 200u) << e.what();
            continue;
        }
        EXPECT_FALSE(tape.closed);
        EXPECT_LE(tape.cutAt, n);
        // A longer cut may never give fewer frames than a shorter one.
        EXPECT_GE(tape.frames.size(), lastFrames) << n;
        lastFrames = tape.frames.size();
        ExpectFramesMatch(tape, tape.frames.size());
    }
    // Cut one byte short, the last frame is not whole.
    EXPECT_EQ(lastFrames, frames_.size() - 1);
}

TEST_F(ReplayFileTest, DamageIsFoundAndAForeignFileRefused) {
    const std::string bytes = Write();
    // Any byte flipped past the header is damage (exit 3), never a quiet other game.
    const size_t headerEnd = bytes.find("QuillmarSave");
    int caught = 0;
    for (size_t at = headerEnd; at < bytes.size(); ++at) {
        std::string bad = bytes;
        // XOR with a nonzero mask changes the byte whatever its value, so no pass of the loop
        // tests an undamaged file.
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        const int code = ExitCodeOf(bad);
        EXPECT_EQ(code, 3) << "byte " << at;
        caught += code == 3;
    }
    // Also guards the search above: had the name not been found, the loop would not run and 0
    // would be compared with the size plus one.
    EXPECT_EQ(caught, static_cast<int>(bytes.size() - headerEnd));

    EXPECT_EQ(ExitCodeOf("not a recording at all"), 2);
    EXPECT_EQ(ExitCodeOf(""), 2);
    std::string otherFormat = bytes;
    otherFormat[8] = 2;
    EXPECT_EQ(ExitCodeOf(otherFormat), 2);
    try {
        ReplayReader::Parse(bytes, "game.qmr", "7.2.0");
        ADD_FAILURE() << "another build's recording played";
    } catch (const ReplayError& e) {
        EXPECT_EQ(e.exitCode(), 2);
        EXPECT_NE(std::string(e.what()).find("7.1.0"), std::string::npos) << e.what();
    }
    std::string badHeader = bytes;
    // The replacement has the same 11 characters in length, so every later byte keeps its place
    // and only the header's content differs.
    badHeader.replace(badHeader.find("\"lang\":\"en\""), 11, "\"lang\":\"fr\"");
    EXPECT_EQ(ExitCodeOf(badHeader), 3);
    try {
        ReplayReader::Read((folder_ / "missing.qmr").string(), "7.1.0");
        ADD_FAILURE();
    } catch (const ReplayError& e) {
        EXPECT_EQ(e.exitCode(), 2);
    }
}

}  // namespace

// The save under kills: a writer process is killed at random moments of its writes,
// many times over, and every time the store must still hold a whole record, never one
// older than the last write that completed, and no temp file once it is opened again.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/io/KeyValueStore.h"
#include "TestFolders.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A record big enough that a kill often lands inside its write.
std::string Record(long seq) {
    nlohmann::json j;
    j["seq"] = seq;
    j["pad"] = std::string(48 * 1024, static_cast<char>('a' + seq % 26));
    return j.dump();
}

// The record's number; fails the test when the text is not a whole record.
long Seq(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("seq") || j["pad"].get<std::string>().size() != 48 * 1024) {
        ADD_FAILURE() << "a torn record: " << text.substr(0, 60);
        return -1;
    }
    return j["seq"].get<long>();
}

TEST(KeyValueStoreCrashTest, KilledWritesNeverTearOrLoseACompletedRecord) {
    testing_support::TempFolder temp("quillmar-crash");
    const fs::path folder = temp.path();
    KeyValueStore(folder).Set("QuillmarSave", Record(0));
    long last = 0;  // the newest record whose write completed
    std::mt19937 rng(20261223);
    int killedMidWrite = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            KeyValueStore store(folder);
            for (long seq = last + 1;; ++seq) {
                store.Set("QuillmarSave", Record(seq));
                // Told only once the write has returned: from here on it must survive.
                (void)!::write(done[1], &seq, sizeof seq);
            }
        }
        ::close(done[1]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        long seq;
        long completed = last;
        while (::read(done[0], &seq, sizeof seq) == static_cast<ssize_t>(sizeof seq)) completed = seq;
        ::close(done[0]);

        KeyValueStore store(folder);
        store.Open();
        const auto value = store.Get("QuillmarSave");
        ASSERT_TRUE(value);
        const long now = Seq(*value);
        // The write the kill interrupted may or may not have landed; nothing older may.
        EXPECT_GE(now, completed);
        EXPECT_LE(now, completed + 1);
        if (now == completed) ++killedMidWrite;
        // A kill between the two renames of a write leaves the backup equal to the
        // value, never ahead of it.
        if (const auto backup = store.GetBackup("QuillmarSave")) {
            EXPECT_LE(Seq(*backup), now);
        }
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        last = now;
    }
    // The kills really did land between writes' starts and ends, not only in between.
    EXPECT_GT(killedMidWrite, 0);
}

}  // namespace

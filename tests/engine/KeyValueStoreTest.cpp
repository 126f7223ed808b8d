/*
 * Drives KeyValueStore against a real folder and checks what ends up on the disk: one file per
 * key, the value before it under a .bak name, and no temporary files from finished writes. Several
 * tests write through one store and read through a second one on the same folder, so the answer
 * cannot come from the first object's memory. Others plant files by hand to imitate crashes,
 * foreign writers and blocked paths. The tests of background writing call StartWriter before the
 * first Set, then use Flush, WaitForAllWriters or the store's destruction as the point after which
 * the disk may be inspected.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/io/StoreError.h"
#include "TestFolders.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Names only, not recursive, with dot files included so that stray temporaries show up. A folder
// that does not exist sets ec and yields an empty set instead of throwing.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

// The stream is a temporary, so it is flushed and closed before this returns and a store can read
// the file at once. The parent folder must exist already: a failed open goes unnoticed here.
void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the variable changes. Passing nullopt unsets the variable, which is a different
    // case from setting it to "".
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, so it is removed again and not left
    // behind as an empty string.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// gtest builds a new fixture object for every test, so no test sees files that another one stored.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path();
        // Two levels below root, and neither is created here: the first write has to make both,
        // and a test can tell whether a store touched the disk at all.
        folder = root / "data" / "quillmar";
    }
    testing_support::TempFolder temp{"quillmar-kvs"};
    fs::path root, folder;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAsExactBytes) {
    const std::string big(1 << 20, 'x');
    // The binary value passes its length, 7, because construction from the pointer alone would
    // stop at the zero byte after "a". The key of 200 letters sits right at the limit: the test of
    // bad keys expects 201 to be refused.
    const std::pair<std::string, std::string> cases[] = {
        {"QuillmarSave", R"({"mGold":120,"mTrophy":37.0,"myPlayerName":"Player"})"},
        {"chinese", "玩家一号 获得了 金币 ×3"},
        {"存档", "键名也可以是中文"},
        {"empty", ""},
        {"binary", std::string("a\0b\r\n\xff\xfe", 7)},
        {"big", big},
        {std::string(200, 'k'), "longest key"},
    };
    {
        // The inner scope destroys this store before the second one opens the folder.
        KeyValueStore store(folder);
        EXPECT_FALSE(fs::exists(folder)) << "the constructor must not touch the disk";
        EXPECT_FALSE(store.Has("QuillmarSave"));
        EXPECT_EQ(store.Get("QuillmarSave"), std::nullopt);
        for (auto& [k, v] : cases) store.Set(k, v);
    }
    KeyValueStore reopened(folder);
    for (auto& [k, v] : cases) {
        EXPECT_TRUE(reopened.Has(k)) << k;
        // Get returns an optional, so the "empty" case also proves that a stored "" is told apart
        // from an absent key: nullopt does not compare equal to "".
        EXPECT_EQ(reopened.Get(k), v) << k;
    }
    EXPECT_EQ(reopened.folder(), folder);
}

TEST_F(KeyValueStoreTest, OverwriteKeepsThePreviousValueAsBackup) {
    KeyValueStore store(folder);
    store.Set("QuillmarSave", "first");
    // The first Set had nothing to replace, so there is no backup yet.
    EXPECT_EQ(store.GetBackup("QuillmarSave"), std::nullopt);
    store.Set("QuillmarSave", "second");
    EXPECT_EQ(store.Get("QuillmarSave"), "second");
    EXPECT_EQ(store.GetBackup("QuillmarSave"), "first");
    store.Set("QuillmarSave", "third");
    EXPECT_EQ(store.Get("QuillmarSave"), "third");
    // The backup is one step deep: after "third" it holds "second", and "first" is gone.
    EXPECT_EQ(store.GetBackup("QuillmarSave"), "second");
    // No temporary file is left behind by a write that finished.
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"QuillmarSave", "QuillmarSave.bak"}));
}

TEST_F(KeyValueStoreTest, RemoveKeepsTheValueAsBackup) {
    KeyValueStore store(folder);
    // Removing an absent key is no error, even while the store's folder does not exist yet.
    EXPECT_NO_THROW(store.Remove("never-set"));
    store.Set("k", "old");
    store.Set("k", "kept");
    // Before this call the value is "kept" and the backup "old". Remove moves the current value
    // into the backup, so "old" is the one that is lost.
    store.Remove("k");
    EXPECT_FALSE(store.Has("k"));
    EXPECT_EQ(store.Get("k"), std::nullopt);
    EXPECT_EQ(store.GetBackup("k"), "kept");
    store.Set("k", "fresh");
    EXPECT_EQ(store.Get("k"), "fresh");
    // With no current value to save, Set leaves the backup alone, so the removed value can still
    // be recovered after a new one is stored.
    EXPECT_EQ(store.GetBackup("k"), "kept");
}

TEST_F(KeyValueStoreTest, BadKeysAreRefusedAndTouchNothing) {
    const fs::path outside = root / "outside";
    // The absolute path matters because fs::path's operator/ drops the left side when the right
    // side is absolute: folder / key would then name a file outside the store.
    const std::string bad[] = {
        "../x", "a/b", "", ".", "..", ".hidden", outside.string(), "a\\b", std::string("a\0b", 3),
        std::string(201, 'k'),
        "QuillmarSave.bak",  // the name of the backup of "QuillmarSave"
    };
    KeyValueStore store(folder);
    for (const std::string& key : bad) {
        SCOPED_TRACE("key \"" + key + "\"");
        // Written as try and catch, not EXPECT_THROW, because the message is inspected as well: it
        // has to quote the refused key.
        try {
            store.Set(key, "escaped");
            ADD_FAILURE() << "Set accepted the key";
        } catch (const std::invalid_argument& e) {
            // what() is a C string and would end at the key's zero byte, so the quoted key could
            // not be found whole in it.
            if (key.find('\0') == std::string::npos) {
                EXPECT_NE(std::string(e.what()).find("\"" + key + "\""), std::string::npos) << e.what();
            }
        }
        EXPECT_THROW(store.Get(key), std::invalid_argument);
        EXPECT_THROW(store.Has(key), std::invalid_argument);
        EXPECT_THROW(store.Remove(key), std::invalid_argument);
        EXPECT_THROW(store.GetBackup(key), std::invalid_argument);
    }
    // Nothing was created anywhere, not even the store's own folder.
    EXPECT_TRUE(Listing(root).empty());
    // This is where "../x" would land if it were simply joined to the folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFilesFromACrashAreNeverRead) {
    KeyValueStore store(folder);
    store.Set("QuillmarSave", "good");
    // What a write cut short by a crash leaves behind: a torn temporary beside the value.
    WriteRaw(folder / ".QuillmarSave.tmp-999999", "{\"mGo");
    WriteRaw(folder / ".QuillmarSave.bak.tmp-999999", "torn");
    WriteRaw(folder / ".Other.tmp-999999", "half");

    // Open is not called, so the torn files are still lying there while these reads run.
    KeyValueStore reopened(folder);
    EXPECT_EQ(reopened.Get("QuillmarSave"), "good");
    EXPECT_EQ(reopened.GetBackup("QuillmarSave"), std::nullopt);
    EXPECT_FALSE(reopened.Has("Other"));
    EXPECT_EQ(reopened.Get("Other"), std::nullopt);

    reopened.Set("QuillmarSave", "better");
    EXPECT_EQ(reopened.Get("QuillmarSave"), "better");
    // The backup comes from the real value "good", not from the torn backup temporary planted
    // above.
    EXPECT_EQ(reopened.GetBackup("QuillmarSave"), "good");
}

// A process id that is certainly not running: a child that has already exited.
pid_t DeadPid() {
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and stream buffers inherited from the test process, which
    // would otherwise run or be written twice.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The child has been reaped by now. Without waitpid it would stay a zombie, and its id would
    // still count as an existing process.
    return pid;
}

TEST_F(KeyValueStoreTest, OpenRemovesTempFilesOfInterruptedWritesButNotALiveOne) {
    KeyValueStore store(folder);
    store.Set("QuillmarSave", "good");
    const std::string dead = std::to_string(DeadPid());
    // The test's own process is running but holds no lock on the file carrying its id. That file
    // is expected to go too, so a running process id alone does not protect a temporary.
    const std::string self = std::to_string(::getpid());
    for (const std::string& name : {".QuillmarSave.tmp-" + dead, ".QuillmarSave.bak.tmp-" + dead,
                                    ".Other.tmp-" + self})
        WriteRaw(folder / name, "torn");
    // Names that only look alike are not ours to remove.
    WriteRaw(folder / ".QuillmarSave.tmp-12ab", "x");
    WriteRaw(folder / "QuillmarSave.corrupt", "kept aside");

    // A write in progress in another game: its process runs and holds the file's lock.
    int ready[2];
    // The pipe lets the child report that it holds the lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Built inside the child, where getpid gives the child's own id; the parent derives the
        // same name from fork's return value.
        const std::string name = (folder / (".QuillmarSave.tmp-" + std::to_string(::getpid()))).string();
        // The descriptor stays open while the child sleeps in pause. The lock lasts as long as it
        // does, so killing the child releases it.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "k", 1);
        ::pause();
        ::_exit(0);
    }
    char k;
    // Blocks until the child has created and locked its file. Without this wait Open could run
    // first and the outcome would depend on timing.
    ASSERT_EQ(::read(ready[0], &k, 1), 1);
    const std::string live = ".QuillmarSave.tmp-" + std::to_string(writer);

    // Three files go: the two with the dead id and the one with this process's id. The locked file
    // and the lookalikes stay.
    EXPECT_EQ(KeyValueStore(folder).Open(), 3);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"QuillmarSave", "QuillmarSave.corrupt", ".QuillmarSave.tmp-12ab", live}));
    EXPECT_EQ(store.Get("QuillmarSave"), "good");

    // Once its writer is gone, the next open clears it too.
    EXPECT_EQ(KeyValueStore(folder).Open(), 1);
    EXPECT_FALSE(fs::exists(folder / live));
}

TEST_F(KeyValueStoreTest, ReplaceKeepsTheBackupAsItIs) {
    KeyValueStore store(folder);
    store.Set("QuillmarSave", "old");
    store.Set("QuillmarSave", "damaged");
    // Set would have pushed "damaged" into the backup and lost "old", the last good value. Replace
    // swaps only the current value.
    store.Replace("QuillmarSave", "mended");
    EXPECT_EQ(store.Get("QuillmarSave"), "mended");
    EXPECT_EQ(store.GetBackup("QuillmarSave"), "old");
    store.Set("QuillmarSave", "newer");
    EXPECT_EQ(store.GetBackup("QuillmarSave"), "mended");
}

TEST_F(KeyValueStoreTest, FileSystemFailuresThrowNamingThePath) {
    // A value that is there but cannot be read must not pass for a first run.
    KeyValueStore store(folder);
    // A directory under the key's name exists but cannot be read as a value, which gives a read
    // failure even when the tests run as root.
    fs::create_directories(folder / "QuillmarSave");
    try {
        (void)store.Get("QuillmarSave");
        ADD_FAILURE() << "an unreadable value read as absent";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((folder / "QuillmarSave").string()), std::string::npos) << e.what();
    }

    // A store whose folder is a plain file cannot be written.
    WriteRaw(root / "plainfile", "x");
    KeyValueStore blocked(root / "plainfile");
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two have different types and the braced list cannot be deduced.
    for (auto attempt : {+[](KeyValueStore& s) { s.Set("k", "v"); }, +[](KeyValueStore& s) { (void)s.Open(); }}) {
        try {
            attempt(blocked);
            ADD_FAILURE() << "writing into a file succeeded";
        } catch (const engine::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find((root / "plainfile").string()), std::string::npos) << e.what();
        }
    }
    // The refused writes must also leave the blocking file's content as it was.
    std::ifstream in(root / "plainfile");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

// Writing behind: every value stored in the order given, each as a plain Set stores it,
// and meanwhile the store answers as it will stand.
TEST_F(KeyValueStoreTest, WritingBehindStoresEveryValueInOrderAndAnswersAsItWillStand) {
    KeyValueStore store(folder);
    store.Open();
    store.StartWriter();
    if (!store.writesBehind()) GTEST_SKIP() << "QUILLMAR_SAVE_WRITER=off: no writer thread here";
    const auto value = [](char letter, int i) { return std::string(1, letter).append(std::to_string(i)); };
    for (int i = 1; i <= 40; ++i) {
        store.Set("QuillmarSave", value('v', i));
        // Runs for i = 3, 6, up to 39, so "other" ends at o39 with o36 as the value before it.
        if (i % 3 == 0) store.Set("other", value('o', i));
        // Must hold whether or not the writer has reached this value yet.
        EXPECT_EQ(store.Get("QuillmarSave"), value('v', i));
        EXPECT_TRUE(store.Has("QuillmarSave"));
    }
    // The backup is on the disk only: asking for it waits for the writes.
    EXPECT_EQ(store.GetBackup("QuillmarSave"), "v39");
    EXPECT_EQ(store.GetBackup("other"), "o36");
    store.Set("QuillmarSave", "last");
    store.Flush();
    // This store has no writer and no pending values, so it reports only what is on the disk.
    KeyValueStore plain(folder);
    EXPECT_EQ(plain.Get("QuillmarSave"), "last");
    EXPECT_EQ(plain.GetBackup("QuillmarSave"), "v40");
    EXPECT_EQ(plain.Get("other"), "o39");
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"QuillmarSave", "QuillmarSave.bak", "other", "other.bak"}));
}

TEST_F(KeyValueStoreTest, ValuesWrittenBehindAreStoredBeforeTheStoreGoes) {
    const std::string big(1 << 20, 'b');
    {
        // No Flush before the scope ends: the destructor itself has to finish the queued writes.
        // The result is the same without a writer thread, so this test needs no skip.
        KeyValueStore store(folder);
        store.StartWriter();
        store.Set("a", "1");
        store.Set("a", "2");
        store.Set("big", big);
    }
    KeyValueStore reopened(folder);
    EXPECT_EQ(reopened.Get("a"), "2");
    EXPECT_EQ(reopened.GetBackup("a"), "1");
    EXPECT_EQ(reopened.Get("big"), big);
}

// A write that fails behind the caller's back is thrown once, as the plain Set's
// failure, by whichever asks first; the store goes on with the writes after it.
TEST_F(KeyValueStoreTest, AFailedWriteBehindIsThrownOnceNamingThePath) {
    KeyValueStore store(folder);
    store.Open();
    fs::create_directories(folder / "QuillmarSave" / "inside");  // a folder in the value's place
    store.StartWriter();
    if (!store.writesBehind()) GTEST_SKIP() << "QUILLMAR_SAVE_WRITER=off: no writer thread here";
    // Runs a call that must throw StoreError, and checks that the message names the file whose
    // write failed, even when the call concerned another key.
    const auto expectNamed = [&](const std::function<void()>& call, const char* what) {
        SCOPED_TRACE(what);
        try {
            call();
            ADD_FAILURE() << "the failed write was not reported";
        } catch (const engine::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find((folder / "QuillmarSave").string()), std::string::npos) << e.what();
        }
    };
    EXPECT_NO_THROW(store.Set("QuillmarSave", "lost"));
    expectNamed([&] { store.Flush(); }, "Flush");
    EXPECT_NO_THROW(store.Flush());  // once

    store.Set("QuillmarSave", "lost again");
    // Ensures that the write has already failed, so the next Set is certain to be the one that
    // reports it.
    KeyValueStore::WaitForAllWriters();  // waits, throws nothing
    expectNamed([&] { store.Set("other", "refused"); }, "the next Set");
    // Must not throw, since the failure was already handed out by the Set above.
    store.Flush();
    EXPECT_EQ(store.Get("other"), std::nullopt);  // the Set that threw handed nothing over

    store.Set("QuillmarSave", "lost a third time");
    KeyValueStore::WaitForAllWriters();
    expectNamed([&] { store.ThrowIfWriteFailed(); }, "ThrowIfWriteFailed");

    // Reported failures do not disable the store: a later write to another key still reaches the
    // disk.
    store.Set("other", "stored");
    store.Flush();
    EXPECT_EQ(KeyValueStore(folder).Get("other"), "stored");
    EXPECT_TRUE(fs::is_directory(folder / "QuillmarSave"));
}

TEST(KeyValueStoreDefaultFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        // nullopt leaves the variable unset, while "" sets it to nothing; both must fall back to
        // HOME.
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/quillmar"},
        {std::nullopt, "/home/player/.local/share/quillmar"},
        {"", "/home/player/.local/share/quillmar"},
        {"relative/data", "/home/player/.local/share/quillmar"},  // relative XDG paths are ignored
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? "XDG_DATA_HOME=\"" + *c.xdg + "\"" : "XDG_DATA_HOME unset");
        // Restored at the end of each pass, so no case inherits the setting of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(KeyValueStore::DefaultFolder(), fs::path(c.expected));
    }
}

}  // namespace

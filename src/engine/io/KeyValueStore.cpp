#include "engine/io/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/io/StoreError.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxKeyBytes = 200;
constexpr const char* kBackupSuffix = ".bak";

// The key as it may appear in a message: control bytes (NUL included) are escaped.
std::string Quote(const std::string& key) {
    std::string out = "\"";
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int err) {
    throw StoreError("KeyValueStore: cannot " + what + " " + path.string() + ": " + std::strerror(err), err);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error close() found (a late write-back failure).
    int Close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The whole file, or nullopt when it does not exist.
std::optional<std::string> ReadFile(const fs::path& path) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("open", path, errno);
    }
    Fd file(fd);
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("read", path, errno);
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

// Writes `bytes` to a fresh file at `path` and flushes it to the disk.
void WriteFileDurably(const fs::path& path, const std::string& bytes) {
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) Fail("create", path, errno);
    Fd file(fd);
    // Held until the file is closed: the stale-file sweep of another process leaves a
    // locked file alone.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    auto fail = [&](const char* what) {
        int err = errno;
        ::unlink(path.c_str());
        Fail(what, path, err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) fail("flush");
    if (int err = file.Close()) {
        ::unlink(path.c_str());
        Fail("close", path, err);
    }
}

// Makes the folder's entries (renames, new links) durable.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("open folder", folder, errno);
    Fd dir(fd);
    // Some file systems cannot flush a folder; their renames are as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) Fail("flush folder", folder, errno);
}

bool Exists(const fs::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT) return false;
    Fail("inspect", path, errno);
}

void RenameOrFail(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        throw StoreError("KeyValueStore: cannot rename " + from.string() + " to " + to.string() + ": " +
                         std::strerror(err), err);
    }
}

constexpr const char* kTempMark = ".tmp-";

std::string TempSuffix() { return kTempMark + std::to_string(long(::getpid())); }

// The writer's process id of a temp file name ".KEY.tmp-PID", or -1 for other names.
long TempOwner(const std::string& name) {
    if (name.empty() || name[0] != '.') return -1;
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos) return -1;
    const std::string digits = name.substr(mark + std::strlen(kTempMark));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(digits);
}

void CreateFolder(const fs::path& folder) {
    std::error_code ec;
    bool created = fs::create_directories(folder, ec);
    if (ec) throw StoreError("KeyValueStore: cannot create folder " + folder.string() + ": " + ec.message(), ec.value());
    if (created && folder.has_parent_path()) {
        // The new folder's own entry must survive a crash too; best effort, as the
        // parent may not be ours to open.
        int fd = ::open(folder.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

}  // namespace

// The thread that stores what Set hands over, and what it has still to store.
struct KeyValueStore::Writer {
    std::mutex mutex;
    std::condition_variable work;  // something queued, or the end
    std::condition_variable idle;  // the queue ran dry
    std::deque<std::pair<std::string, std::string>> queue;
    // Per key with writes queued or under way: how many, and the newest bytes.
    std::unordered_map<std::string, std::pair<int, std::string>> pending;
    bool writing = false;
    bool stopping = false;
    std::exception_ptr failure;  // the first failed write not yet thrown
    std::thread thread;

    void Run(KeyValueStore* store) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            std::pair<std::string, std::string> job = std::move(queue.front());
            queue.pop_front();
            writing = true;
            lock.unlock();
            std::exception_ptr failed;
            try {
                store->Write(job.first, job.second, true);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            writing = false;
            auto it = pending.find(job.first);
            if (it != pending.end() && --it->second.first == 0) pending.erase(it);
            if (failed && !failure) failure = failed;
            if (queue.empty()) idle.notify_all();
        }
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [&] { return queue.empty() && !writing; });
    }
    std::exception_ptr TakeFailure() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(failure, nullptr);
    }
};

namespace {
// The stores that write behind, for WaitForAllWriters.
std::mutex g_writersMutex;
std::vector<KeyValueStore*> g_writers;
}  // namespace

KeyValueStore::KeyValueStore(fs::path folder) : folder_(std::move(folder)) {}

KeyValueStore::~KeyValueStore() {
    if (!writer_) return;
    {
        std::lock_guard<std::mutex> lock(g_writersMutex);
        std::erase(g_writers, this);
    }
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->stopping = true;
    }
    writer_->work.notify_all();
    writer_->thread.join();  // after the last value is stored
    if (std::exception_ptr failed = writer_->TakeFailure()) {
        try {
            std::rethrow_exception(failed);
        } catch (const std::exception& e) {
            LogError(std::string("a save could not be stored: ") + e.what());
        }
    }
}

void KeyValueStore::StartWriter() {
    if (writer_) return;
    // Where no thread can start (qemu-user running the arm64 build on the build machine
    // hangs in pthread_create), the environment says so and the saves stay in the frame.
    if (const char* writer = std::getenv("QUILLMAR_SAVE_WRITER"); writer && std::string(writer) == "off") {
        LogInfo("saves are written in the frame (QUILLMAR_SAVE_WRITER=off)");
        return;
    }
    writer_ = std::make_unique<Writer>();
    writer_->thread = std::thread([this] { writer_->Run(this); });
    std::lock_guard<std::mutex> lock(g_writersMutex);
    g_writers.push_back(this);
}

void KeyValueStore::Flush() {
    if (!writer_) return;
    writer_->Wait();
    ThrowIfWriteFailed();
}

void KeyValueStore::ThrowIfWriteFailed() const {
    if (!writer_) return;
    if (std::exception_ptr failed = writer_->TakeFailure()) std::rethrow_exception(failed);
}

void KeyValueStore::WaitForAllWriters() {
    std::lock_guard<std::mutex> lock(g_writersMutex);
    for (KeyValueStore* store : g_writers) store->writer_->Wait();
}

std::optional<std::string> KeyValueStore::Pending(const std::string& key) const {
    if (!writer_) return std::nullopt;
    std::lock_guard<std::mutex> lock(writer_->mutex);
    auto it = writer_->pending.find(key);
    if (it == writer_->pending.end()) return std::nullopt;
    return it->second.second;
}

fs::path KeyValueStore::DefaultFolder() {
    // Relative XDG paths are ignored, as the XDG base-directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "quillmar";
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    if (homeDir.empty()) {
        std::vector<char> buf(16384);
        struct passwd pw;
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
            homeDir = found->pw_dir;
    }
    if (homeDir.empty())
        throw StoreError(
            "KeyValueStore: no save folder: neither XDG_DATA_HOME nor HOME is set and the user has no home folder");
    return fs::path(homeDir) / ".local" / "share" / "quillmar";
}

void KeyValueStore::CheckKey(const std::string& key) {
    auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("KeyValueStore: invalid key " + Quote(key) + ": " + why);
    };
    if (key.empty()) refuse("a key must not be empty");
    if (key.size() > kMaxKeyBytes) refuse("a key is at most " + std::to_string(kMaxKeyBytes) + " bytes");
    if (key.find('/') != std::string::npos || key.find('\\') != std::string::npos)
        refuse("a key must not contain '/' or '\\'");
    if (key.find('\0') != std::string::npos) refuse("a key must not contain a NUL byte");
    if (key.front() == '.') refuse("a key must not start with '.'");
    const std::string suffix = kBackupSuffix;
    if (key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
        refuse("a key must not end in \".bak\", which names the backup of another key");
}

bool KeyValueStore::Has(const std::string& key) const {
    CheckKey(key);
    ThrowIfWriteFailed();
    // Being written means there is a value; no other write touches this key's files.
    if (Pending(key)) return true;
    return Exists(folder_ / key);
}

std::optional<std::string> KeyValueStore::Get(const std::string& key) const {
    CheckKey(key);
    ThrowIfWriteFailed();
    // The bytes the file holds once their write is done: the same a wait would read.
    if (std::optional<std::string> pending = Pending(key)) return pending;
    return ReadFile(folder_ / key);
}

std::optional<std::string> KeyValueStore::GetBackup(const std::string& key) {
    CheckKey(key);
    Flush();  // the writes done, and a failed one thrown
    return ReadFile(folder_ / (key + kBackupSuffix));
}

std::optional<std::string> KeyValueStore::BackupFault(const std::string& key) {
    CheckKey(key);
    Flush();
    const fs::path backup = folder_ / (key + kBackupSuffix);
    struct stat st;
    // stat, not lstat: a link to a file reads and is replaced like the file.
    if (::stat(backup.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;  // absent, or a link to nothing, which reads as absent
        Fail("inspect", backup, errno);
    }
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    return "is not a regular file";
}

void KeyValueStore::MoveBackup(const std::string& key, const std::string& toKey) {
    CheckKey(key);
    CheckKey(toKey);
    Flush();
    const fs::path to = folder_ / toKey;
    if (Exists(to)) throw StoreError("KeyValueStore: cannot move the backup of " + Quote(key) + " to " + to.string() +
                                     ": something is there already");
    RenameOrFail(folder_ / (key + kBackupSuffix), to);
    SyncFolder(folder_);
}

void KeyValueStore::Set(const std::string& key, const std::string& value) {
    if (!writer_) {
        Write(key, value, true);
        return;
    }
    CheckKey(key);
    // A failed earlier write is the caller's to hear first, as a plain Set would have said.
    ThrowIfWriteFailed();
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->queue.emplace_back(key, value);
        auto& entry = writer_->pending[key];
        entry.first += 1;
        entry.second = value;
    }
    writer_->work.notify_one();
}

void KeyValueStore::Replace(const std::string& key, const std::string& value) {
    CheckKey(key);
    Flush();
    Write(key, value, false);
}

void KeyValueStore::Write(const std::string& key, const std::string& value, bool keepOldAsBackup) {
    CheckKey(key);
    CreateFolder(folder_);

    const fs::path target = folder_ / key;
    const fs::path temp = folder_ / ("." + key + TempSuffix());
    WriteFileDurably(temp, value);

    try {
        if (keepOldAsBackup && Exists(target)) {
            // The old value becomes the backup while it still stands under KEY: a second
            // name for the same (already flushed) file, renamed over the old backup in one
            // step. KEY itself is never missing.
            const fs::path backup = folder_ / (key + kBackupSuffix);
            const fs::path backupTemp = folder_ / ("." + key + kBackupSuffix + TempSuffix());
            ::unlink(backupTemp.c_str());
            if (::link(target.c_str(), backupTemp.c_str()) != 0) {
                // File systems without hard links get a flushed copy instead.
                std::optional<std::string> old = ReadFile(target);
                if (old) WriteFileDurably(backupTemp, *old);
            }
            if (Exists(backupTemp)) {
                RenameOrFail(backupTemp, backup);
                // The backup is on the disk before KEY moves on to the new value.
                SyncFolder(folder_);
            }
        }
        RenameOrFail(temp, target);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(folder_);
}

int KeyValueStore::Open() {
    Flush();
    CreateFolder(folder_);
    const int removed = RemoveStaleTemps();
    // A small file written, flushed and removed: a folder that is read-only, not ours or
    // on a full disk says so now, before the game has anything to lose.
    const fs::path probe = folder_ / (".probe" + TempSuffix());
    WriteFileDurably(probe, std::string(512, '\n'));
    if (::unlink(probe.c_str()) != 0) Fail("remove", probe, errno);
    return removed;
}

int KeyValueStore::RemoveStaleTemps() {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) Fail("list folder", folder_, errno);
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        const long pid = TempOwner(e->d_name);
        if (pid <= 0) continue;
        // A writer that is still running keeps its file; this process writes nothing
        // while it opens the store.
        const bool alive = pid != long(::getpid()) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!alive) stale.push_back(e->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : stale) {
        const fs::path path = folder_ / name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        Fd file(fd);
        // A process id can come back as another process's; the lock is what a live write holds.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

void KeyValueStore::Remove(const std::string& key) {
    CheckKey(key);
    Flush();
    const fs::path target = folder_ / key;
    if (!Exists(target)) return;
    // The removed value stays as the backup, so a mistaken Remove loses nothing.
    RenameOrFail(target, folder_ / (key + kBackupSuffix));
    SyncFolder(folder_);
}

}  // namespace engine

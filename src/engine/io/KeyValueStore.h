#pragma once
// A persistent string store: one file per key in one folder, written so that a crash or
// a power cut at any moment leaves either the old or the new value under a key, never a
// torn one.
//
// Layout of the folder:
//   KEY            the value of KEY, its exact bytes
//   KEY.bak        the previous value of KEY (the one the last Set or Remove replaced)
//   .KEY.tmp-PID   a write in progress; one left behind by a crash is never read, and is
//                  removed by the next Open (a write still running is left alone: its
//                  process is alive and holds a lock on the file)
// Because "KEY.bak" names the backup of KEY, keys ending in ".bak" are refused: such a
// key would be overwritten by the next Set of the shorter key.
//
// Keys are plain file names: non-empty, at most 200 bytes, no '/', '\\' or NUL, not
// starting with '.' (which also rules out "." and ".."), not ending in ".bak". Every
// member that takes a key throws std::invalid_argument naming the key for anything else,
// so no key reaches outside the folder.
//
// Failures of the file system throw StoreError (a std::runtime_error) naming the path
// and the cause.
// A value that exists but cannot be read throws as well rather than reading as absent,
// so a caller never mistakes an unreadable save for a first run and overwrites it.
//
// Write-behind (StartWriter): a save's fsyncs wait on the disk for milliseconds, which a
// frame cannot spare. From StartWriter on, Set hands the key and the bytes to a thread of
// the store's own and returns at once; that thread stores them one after another in the
// order they were given, each exactly as a plain Set does (file flushed, the replaced
// value kept as the backup, the folder flushed), so the newest value is always the last
// one written and never overtaken by an older one. Meanwhile the store answers as it will
// stand: Get and Has see the newest bytes handed over for a key still being written, and
// every other member first waits until the writes are done. A write that fails is thrown,
// as the StoreError a plain Set would have thrown, once: by ThrowIfWriteFailed (the game
// asks every frame), Flush, or the next member called. The destructor waits for the
// writes; one that fails then is logged.
//
// Called from one thread (the game's); two processes writing the same key race (the last
// rename wins whole).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class KeyValueStore {
public:
    // The folder need not exist yet: Open or the first Set creates it. Touches nothing.
    explicit KeyValueStore(std::filesystem::path folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Set writes behind from now on (see above). A second call does nothing, and so does
    // this one with QUILLMAR_SAVE_WRITER=off in the environment (for an emulator whose
    // threads never start): Set then writes at once, as without a writer.
    void StartWriter();
    bool writesBehind() const { return writer_ != nullptr; }
    // Waits until every value handed over is stored, then throws a failed write's
    // StoreError if there is one not yet thrown.
    void Flush();
    // Throws the StoreError of a failed write not yet thrown; never waits.
    void ThrowIfWriteFailed() const;
    // Waits until every store's writes are done, throwing nothing (a failure stays for
    // its store to throw): for the moment a phone may end the process, in the background.
    static void WaitForAllWriters();

    // Makes the folder ready: creates it when needed, removes the temp files of writes
    // that were interrupted (their process is gone), and proves that a file can be
    // written, flushed and removed there. Throws StoreError naming the folder and the
    // cause when it cannot be used (a file in its place, read-only, no permission, no
    // space). Returns the number of stale temp files removed.
    int Open();

    // $XDG_DATA_HOME/quillmar when XDG_DATA_HOME is set to an absolute path, else
    // $HOME/.local/share/quillmar (the home folder comes from the password database when
    // HOME is unset). Throws std::runtime_error when no home folder can be found.
    static std::filesystem::path DefaultFolder();

    bool Has(const std::string& key) const;
    // The stored bytes, or nullopt when the key holds nothing.
    std::optional<std::string> Get(const std::string& key) const;
    // Stores `value` durably; the value it replaces becomes the backup.
    void Set(const std::string& key, const std::string& value);
    // Stores `value` durably and leaves the backup as it is: for replacing a value that
    // is damaged (keep it aside first), or for putting the backup back under `key`.
    void Replace(const std::string& key, const std::string& value);
    // Removes the value; it stays readable through GetBackup. No-op when absent.
    void Remove(const std::string& key);
    // The previous value of `key` ("KEY.bak"), or nullopt when there is none.
    std::optional<std::string> GetBackup(const std::string& key);
    // Why "KEY.bak" can be neither read nor replaced ("is a folder, not a file"), or
    // nullopt when it is a file or absent. Something else in its place (a folder made by
    // hand or by another tool) would fail every Set of `key`.
    std::optional<std::string> BackupFault(const std::string& key);
    // Moves "KEY.bak", whatever it is, to `toKey`, which must be free: for setting aside
    // a backup BackupFault refuses. Throws StoreError when `toKey` is taken.
    void MoveBackup(const std::string& key, const std::string& toKey);

    const std::filesystem::path& folder() const { return folder_; }

    // Throws std::invalid_argument unless `key` is a valid key (rules above).
    static void CheckKey(const std::string& key);

private:
    struct Writer;
    void Write(const std::string& key, const std::string& value, bool keepOldAsBackup);
    int RemoveStaleTemps();
    // The newest bytes handed over for `key` and not yet stored, if any.
    std::optional<std::string> Pending(const std::string& key) const;

    std::filesystem::path folder_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace engine

#pragma once
// The preference store and the cloud key-value variables, in one SQLite database. Every write is its own
// transaction with a full sync, so it survives the process being killed right after it returns. A store
// may be used from two threads (the frame and the save writer): each operation and each transaction is
// whole to the other thread. A file
// that cannot be opened or read is an error naming the path and the reason; it is never deleted or
// overwritten to get past it (OpenRecovering renames a damaged one aside).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct StorageError : std::runtime_error {
    explicit StorageError(const std::string& what, int sqliteCode = 0)
        : std::runtime_error(what), code(sqliteCode) {}
    /// SQLite's primary result code, 0 when the failure was not SQLite's.
    int code = 0;
    /// The file is damaged (not a database, or corrupt), as opposed to out of reach (permissions, a full
    /// disk).
    bool damaged() const;
};

class Storage {
public:
    enum class Mode { ReadWrite, ReadOnly };
    /// Opens (creating when missing) the database at path; ":memory:" for a throw-away store. ReadOnly
    /// never creates or changes a file, so it works in a directory the program may not write; a missing
    /// file then reads as an empty store.
    explicit Storage(const std::string& path, Mode mode = Mode::ReadWrite);
    ~Storage();
    Storage(const Storage&) = delete;

    /// Opens the database at path for writing. A file that is damaged (not a database, or failing its
    /// quick check) is renamed aside whole, its journal files with it, and a new database takes its
    /// place; `setAside` then says what was kept where and why. It stays empty when nothing was wrong.
    /// Errors that are not damage (no permission, a full disk) throw as the constructor does.
    static std::unique_ptr<Storage> OpenRecovering(const std::string& path, std::string& setAside);

    const std::string& path() const { return path_; }
    bool readOnly() const { return mode_ == Mode::ReadOnly; }

    // ---- preferences: a key holds one int, float or text; reading it as another type gives the default ----
    void SetInt(const std::string& key, int v);
    int GetInt(const std::string& key, int def = 0);
    void SetFloat(const std::string& key, float v);
    float GetFloat(const std::string& key, float def = 0);
    void SetString(const std::string& key, const std::string& v);
    std::string GetString(const std::string& key, const std::string& def = "");
    bool HasKey(const std::string& key);
    /// The int a key holds; nullopt when it is absent or holds another type.
    std::optional<int> FindInt(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // ---- cloud variables ----
    std::string CloudGet(const std::string& key, const std::string& def);
    std::optional<std::string> CloudFind(const std::string& key);
    void CloudSet(const std::string& key, const std::string& value);
    void CloudDelete(const std::string& key);
    /// Names of the cloud variables that start with prefix, in byte order.
    std::vector<std::string> CloudKeys(const std::string& prefix);

    /// Runs fn inside one transaction: all its writes land together or not at all.
    void Transaction(const std::function<void()>& fn);

    /// Writes a file beside the database durably: a temporary file, synced, renamed over the name, and the
    /// directory synced, so the file is whole or absent after a crash. Counts as a write of the store
    /// (failures are injected alike). Throws StorageError.
    void WriteFileDurably(const std::string& path, const std::string& data);

    /// For tests: the n-th write from now (1 = the next one) fails as an I/O error would.
    void FailNthWrite(int n) { failCountdown_ = n; }
    /// For tests: every write fails, as on a full disk, until this is called with false.
    void FailAllWrites(bool on) { failAll_ = on; }
    /// For tests: every read fails, as on a page damaged while the game runs, until this is called with
    /// false.
    void FailAllReads(bool on) { failReads_ = on; }

    /// Raised by the game's preference facades when a write did not land (the reason); the program shows
    /// the player that progress is not saved. Game code goes on as if the write had been made.
    static inline Event<const std::string&> WriteFailed;
    /// Raised as a store is closed, before it goes: whoever still writes to it from another thread
    /// finishes first.
    static inline Event<Storage&> Closing;

    /// Copies the database at `from` into a new one at `to`, consistently even while another process
    /// writes it (SQLite's online backup). StorageError naming the path on any failure.
    static void Snapshot(const std::string& from, const std::string& to);

    /// The store game code uses (set by the program at start-up; an in-memory one otherwise).
    static Storage& Instance();
    static void SetInstance(Storage* s);

private:
    enum class Type { Int = 1, Float = 2, Text = 3 };
    bool Readable();
    /// "ok", or what SQLite's quick check found.
    std::string QuickCheck();
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what, int rc);
    void BeforeWrite();
    void BeforeRead();
    void PutPref(const std::string& key, Type t, long long i, double f, const std::string* s);
    std::optional<Type> ReadPref(const std::string& key, long long& i, double& f, std::string& s);

    std::string path_;
    Mode mode_ = Mode::ReadWrite;
    sqlite3* db_ = nullptr;
    int txDepth_ = 0;
    // Each operation, and a transaction as a whole, holds this: a save written on another thread never
    // interleaves with the frame thread's preference writes on the one connection.
    std::recursive_mutex mu_;
    using Lock = std::lock_guard<std::recursive_mutex>;
    std::atomic<int> failCountdown_ = 0;
    std::atomic<bool> failAll_ = false;
    std::atomic<bool> failReads_ = false;
};

/// Static facade over Storage::Instance() for game code. A storage fault never reaches the game: a read
/// that fails gives the default, a write that fails is logged and raises Storage::WriteFailed.
class PlayerPrefs {
public:
    static void SetInt(const std::string& k, int v);
    static int GetInt(const std::string& k, int d = 0);
    static void SetFloat(const std::string& k, float v);
    static float GetFloat(const std::string& k, float d = 0);
    static void SetString(const std::string& k, const std::string& v);
    static std::string GetString(const std::string& k, const std::string& d = "");
    static bool HasKey(const std::string& k);
    static void DeleteKey(const std::string& k);
    /// Writes are durable as they happen; kept for callers that save explicitly.
    static void Save() {}
};

}  // namespace eng

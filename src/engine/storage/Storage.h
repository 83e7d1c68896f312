#pragma once
// The preference store and the cloud key-value variables, in one SQLite database. Every write is its own
// transaction with a full sync, so it survives the process being killed right after it returns. A file
// that cannot be opened or read is an error naming the path and the reason; it is never deleted or
// overwritten to get past it.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Storage {
public:
    /// Opens (creating when missing) the database at path; ":memory:" for a throw-away store.
    explicit Storage(const std::string& path);
    ~Storage();
    Storage(const Storage&) = delete;

    const std::string& path() const { return path_; }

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

    /// For tests: the n-th write from now (1 = the next one) fails as an I/O error would.
    void FailNthWrite(int n) { failCountdown_ = n; }

    /// Copies the database at `from` into a new one at `to`, consistently even while another process
    /// writes it (SQLite's online backup). StorageError naming the path on any failure.
    static void Snapshot(const std::string& from, const std::string& to);

    /// The store game code uses (set by the program at start-up; an in-memory one otherwise).
    static Storage& Instance();
    static void SetInstance(Storage* s);

private:
    enum class Type { Int = 1, Float = 2, Text = 3 };
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what, int rc);
    void BeforeWrite();
    void PutPref(const std::string& key, Type t, long long i, double f, const std::string* s);
    std::optional<Type> ReadPref(const std::string& key, long long& i, double& f, std::string& s);

    std::string path_;
    sqlite3* db_ = nullptr;
    int txDepth_ = 0;
    int failCountdown_ = 0;
};

/// Static facade over Storage::Instance() for game code.
class PlayerPrefs {
public:
    static void SetInt(const std::string& k, int v) { Storage::Instance().SetInt(k, v); }
    static int GetInt(const std::string& k, int d = 0) { return Storage::Instance().GetInt(k, d); }
    static void SetFloat(const std::string& k, float v) { Storage::Instance().SetFloat(k, v); }
    static float GetFloat(const std::string& k, float d = 0) { return Storage::Instance().GetFloat(k, d); }
    static void SetString(const std::string& k, const std::string& v) { Storage::Instance().SetString(k, v); }
    static std::string GetString(const std::string& k, const std::string& d = "") { return Storage::Instance().GetString(k, d); }
    static bool HasKey(const std::string& k) { return Storage::Instance().HasKey(k); }
    static void DeleteKey(const std::string& k) { Storage::Instance().DeleteKey(k); }
    /// Writes are durable as they happen; kept for callers that save explicitly.
    static void Save() {}
};

}  // namespace eng

/*
 * Keeps typed preferences and a separate table of text values in one SQLite database, and writes
 * plain files so that they survive a crash. Each read or write of a value locks the store, passes
 * a hook that can make it fail on purpose, then prepares, binds and steps one statement; SQLite's
 * errors leave as StorageError with a primary result code. OpenRecovering uses that code to tell a
 * damaged file from other trouble. PlayerPrefs sits on top, working on the shared instance and
 * turning those exceptions into log lines and default values.
 */
#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
// Not owned: SetInstance stores the pointer, and the destructor of the store it points to clears
// it.
Storage* g_instance = nullptr;

// A path as the path part of a file: URI.
std::string UriPath(const std::string& path) {
    // Made absolute first. The three characters would otherwise start an escape, the query or the
    // fragment, so "a#1.db" becomes "a%231.db".
    std::string out;
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#')
            out += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
        else
            out += c;
    }
    return out;
}

// Finalizes on each way out, exceptions included; sqlite3_close refuses to close a connection that
// still has statements.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Null when the SQL cannot be prepared; the reason stays on the connection, where Fail picks it
// up.
StmtPtr Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return StmtPtr(s);
}
}  // namespace

bool StorageError::damaged() const {
    // Compares primary codes, which is why the throwing code masks with 0xff: SQLITE_CORRUPT_VTAB,
    // 267, arrives as 11, SQLITE_CORRUPT.
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

Storage::Storage(const std::string& path, Mode mode) : path_(path), mode_(mode) {
    std::error_code ec;
    if (mode == Mode::ReadOnly && path != ":memory:" && !fs::exists(path, ec)) {
        // Nothing stored yet: an empty store, without creating the file.
        path_ = ":memory:";
        // Read-write, so that the tables are created below and lookups find them empty instead of
        // failing.
        mode_ = Mode::ReadWrite;
    }
    const bool readOnly = mode_ == Mode::ReadOnly;
    int flags = SQLITE_OPEN_FULLMUTEX |
                (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    // Opening does not yet read the file, so a query has to show whether the database can be used.
    if (rc == SQLITE_OK && readOnly && !Readable() && !fs::exists(path_ + "-wal", ec)) {
        // A database in WAL mode needs its -shm file, which a read-only directory cannot get. With no -wal
        // file every change is in the database file itself, so reading that alone is exact.
        sqlite3_close(db_);
        db_ = nullptr;
        std::string uri = "file:" + UriPath(path_) + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
    }
    // SQLite usually hands out a connection even when opening fails. It carries the message, which
    // is copied before the close, and it has to be closed all the same.
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        int code = db_ ? sqlite3_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open the store " + path + ": " + why, code & 0xff);
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    try {
        if (readOnly) {
            // Reading a store that never held anything (a new, empty file) finds no tables.
            if (!Readable()) Fail("read", sqlite3_errcode(db_));
            return;
        }
        if (path_ != ":memory:") Exec("PRAGMA journal_mode=WAL");
        // In WAL mode this syncs the log at each commit, so a committed change outlasts a power
        // cut.
        Exec("PRAGMA synchronous=FULL");
        // One row per key; type says which of the three value columns counts.
        Exec(
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, "
            "fval REAL, sval TEXT)");
        Exec("CREATE TABLE IF NOT EXISTS cloud(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

bool Storage::Readable() {
    return sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Gives "ok" for a sound database, otherwise the problems found, joined by "; " and cut short once
// past 200 characters, or the error that stopped the check.
std::string Storage::QuickCheck() {
    StmtPtr st = Prepare(db_, "PRAGMA quick_check");
    if (!st) return sqlite3_errmsg(db_);
    std::string result;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.get(), 0);
        if (!result.empty()) result += "; ";
        result += t ? reinterpret_cast<const char*>(t) : "";
        if (result.size() > 200) break;
    }
    // SQLITE_ROW here means the loop was left early because the text was long enough, which is not
    // an error.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqlite3_errmsg(db_);
    return result;
}

// Damage shows either as an exception from opening or as a check result other than "ok". Other
// errors, such as a busy or unreadable file, are passed on, so a store that is merely out of reach
// is not moved away.
std::unique_ptr<Storage> Storage::OpenRecovering(const std::string& path, std::string& setAside) {
    setAside.clear();
    std::string why;
    try {
        auto s = std::make_unique<Storage>(path);
        std::string check = s->QuickCheck();
        if (check == "ok") return s;
        // The damaged store is closed as s goes out of scope, before its files are renamed.
        why = check;
    } catch (const StorageError& e) {
        if (!e.damaged()) throw;
        why = e.what();
    }
    // Kept whole, journal files and all, under a name of its own; a new store takes its place.
    std::error_code ec;
    std::string aside;
    // Takes the first free number, so earlier damaged copies are not overwritten.
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path, aside, ec);
    if (ec) throw StorageError("the damaged store " + path + " cannot be set aside: " + ec.message());
    // SQLite finds these by the database's name plus the suffix: renamed alike they stay with the
    // old data, and a log left behind would sit next to the new store.
    for (const char* journal : {"-wal", "-shm"}) {
        std::error_code jec;
        if (fs::exists(path + journal, jec)) fs::rename(path + journal, aside + journal, jec);
    }
    setAside = path + " is damaged (" + why + "); it is kept as " + aside;
    return std::make_unique<Storage>(path);
}

// Copies through SQLite's backup interface rather than file by file, so changes still in the -wal
// file are included.
void Storage::Snapshot(const std::string& from, const std::string& to) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    auto close = [&] {
        sqlite3_close(src);
        sqlite3_close(dst);
    };
    // Does not return. The message is copied first because closing frees it.
    auto fail = [&](const std::string& what, sqlite3* db) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        close();
        throw StorageError("cannot copy the store " + from + " to " + to + ": " + what + ": " + why);
    };
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("open", src);
    sqlite3_busy_timeout(src, 2000);
    if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail("create", dst);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) fail("backup", dst);
    // -1 copies all pages in one step. Errors of the backup are recorded on the destination, hence
    // dst in the calls to fail.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) fail("copy", dst);
    close();
}

Storage::~Storage() {
    // Raised first, while the database is still open and the instance still set, so that listeners
    // can store what they hold.
    Closing.Raise(*this);
    if (g_instance == this) g_instance = nullptr;
    if (db_) sqlite3_close(db_);
}

// Does not return. The connection's own error is preferred to rc, so callers that only know that
// something failed can pass a general code.
void Storage::Fail(const std::string& what, int rc) {
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int code = db_ ? sqlite3_errcode(db_) : rc;
    throw StorageError("store " + path_ + ": " + what + ": " + why, code & 0xff);
}

void Storage::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // SQLite allocated this message; it is copied so that it can be freed before the throw.
        std::string why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw StorageError("store " + path_ + ": " + why, rc & 0xff);
    }
}

void Storage::BeforeWrite() {
    // A countdown of 3 lets two writes pass, fails the third and then stays at 0, letting later
    // ones through; failAll_ fails each one.
    if (failAll_ || (failCountdown_ > 0 && --failCountdown_ == 0))
        throw StorageError("store " + path_ + ": disk I/O error", SQLITE_IOERR);
}

void Storage::BeforeRead() {
    if (failReads_)
        throw StorageError("store " + path_ + ": database disk image is malformed", SQLITE_CORRUPT);
}

// The data goes to a temporary file beside the target, is synced and then renamed over it, so a
// reader finds either the old contents or the new, whole.
void Storage::WriteFileDurably(const std::string& path, const std::string& data) {
    Lock lock(mu_);
    BeforeWrite();
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* step) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw StorageError(path + ": " + step + ": " + std::strerror(err));
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot be written");
    // write may take only part of the data, so it goes on from what is done; a call interrupted by
    // a signal is repeated. Empty data skips the loop and leaves an empty file.
    for (size_t done = 0; done < data.size();) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            fail("cannot be written");
        }
        done += static_cast<size_t>(n);
    }
    // Must come before the rename: otherwise the new name could reach the disk ahead of the
    // contents.
    if (::fsync(fd) != 0) {
        ::close(fd);
        fail("cannot be synced");
    }
    if (::close(fd) != 0) fail("cannot be written");
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot be renamed into place");
    // The rename itself lasts once the directory is synced.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened is no failure, as the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A failed bind (too big, out of memory) would otherwise write NULL in place of the value.
static int BindText(sqlite3_stmt* st, int i, const std::string& v) {
    // The explicit length keeps embedded zero bytes, and SQLITE_TRANSIENT has SQLite copy the
    // text, so v need not outlive the call.
    return sqlite3_bind_text64(st, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Replaces the whole row, so a key that changes type keeps nothing of its old value. A null s is
// stored as NULL.
void Storage::PutPref(const std::string& key, Type t, long long i, double f, const std::string* s) {
    Lock lock(mu_);
    BeforeWrite();
    StmtPtr st = Prepare(db_, "INSERT OR REPLACE INTO prefs(key,type,ival,fval,sval) VALUES(?,?,?,?,?)");
    if (!st) Fail("prepare", SQLITE_ERROR);
    // The first bind that fails skips the rest, and the row is not written.
    int rc = BindText(st.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(st.get(), 2, static_cast<int>(t));
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st.get(), 3, i);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(st.get(), 4, f);
    if (rc == SQLITE_OK) rc = s ? BindText(st.get(), 5, *s) : sqlite3_bind_null(st.get(), 5);
    if (rc != SQLITE_OK) Fail("write of " + key, rc);
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) Fail("write of " + key, rc);
}

// Gives nothing for a missing key and then leaves i, f and s untouched, so callers must look at
// the result before using them.
std::optional<Storage::Type> Storage::ReadPref(const std::string& key, long long& i, double& f,
                                               std::string& s) {
    Lock lock(mu_);
    BeforeRead();
    StmtPtr st = Prepare(db_, "SELECT type,ival,fval,sval FROM prefs WHERE key=?");
    if (!st) Fail("prepare", SQLITE_ERROR);
    if (int b = BindText(st.get(), 1, key); b != SQLITE_OK) Fail("read of " + key, b);
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("read of " + key, rc);
    Type t = static_cast<Type>(sqlite3_column_int(st.get(), 0));
    i = sqlite3_column_int64(st.get(), 1);
    f = sqlite3_column_double(st.get(), 2);
    // The text is fetched before its size: sqlite3_column_bytes then counts the bytes of this very
    // form.
    const unsigned char* txt = sqlite3_column_text(st.get(), 3);
    s = txt ? std::string(reinterpret_cast<const char*>(txt), sqlite3_column_bytes(st.get(), 3))
            : std::string();
    return t;
}

void Storage::SetInt(const std::string& k, int v) {
    PutPref(k, Type::Int, v, 0, nullptr);
}
void Storage::SetFloat(const std::string& k, float v) {
    PutPref(k, Type::Float, 0, v, nullptr);
}
void Storage::SetString(const std::string& k, const std::string& v) {
    PutPref(k, Type::Text, 0, 0, &v);
}

int Storage::GetInt(const std::string& k, int def) {
    long long i;
    double f;
    std::string s;
    auto t = ReadPref(k, i, f, s);
    // A missing key and a value of another type both give def: after SetString(k, "5") this does
    // not return 5. i is read only when it was filled.
    return t == Type::Int ? static_cast<int>(i) : def;
}
float Storage::GetFloat(const std::string& k, float def) {
    long long i;
    double f;
    std::string s;
    auto t = ReadPref(k, i, f, s);
    return t == Type::Float ? static_cast<float>(f) : def;
}
std::string Storage::GetString(const std::string& k, const std::string& def) {
    long long i;
    double f;
    std::string s;
    auto t = ReadPref(k, i, f, s);
    return t == Type::Text ? s : def;
}
// Tells an unset key from one that holds what a caller would pass as the default.
std::optional<int> Storage::FindInt(const std::string& k) {
    long long i;
    double f;
    std::string s;
    if (ReadPref(k, i, f, s) != Type::Int) return std::nullopt;
    return static_cast<int>(i);
}

bool Storage::HasKey(const std::string& k) {
    long long i;
    double f;
    std::string s;
    // Counts a value of whatever type, so this can be true while GetInt still returns its default.
    return ReadPref(k, i, f, s).has_value();
}

void Storage::DeleteKey(const std::string& k) {
    Lock lock(mu_);
    BeforeWrite();
    StmtPtr st = Prepare(db_, "DELETE FROM prefs WHERE key=?");
    if (!st) Fail("prepare", SQLITE_ERROR);
    if (int b = BindText(st.get(), 1, k); b != SQLITE_OK) Fail("delete of " + k, b);
    // Deleting a key that is not there also ends in SQLITE_DONE and is no error.
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) Fail("delete of " + k, rc);
}

void Storage::DeleteAll() {
    Lock lock(mu_);
    BeforeWrite();
    // Only the preferences go; the cloud table is kept.
    Exec("DELETE FROM prefs");
}

// A missing key gives nullopt, a stored empty text an empty string.
std::optional<std::string> Storage::CloudFind(const std::string& key) {
    Lock lock(mu_);
    BeforeRead();
    StmtPtr st = Prepare(db_, "SELECT value FROM cloud WHERE key=?");
    if (!st) Fail("prepare", SQLITE_ERROR);
    if (int b = BindText(st.get(), 1, key); b != SQLITE_OK) Fail("read of " + key, b);
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("read of " + key, rc);
    const unsigned char* txt = sqlite3_column_text(st.get(), 0);
    return txt ? std::string(reinterpret_cast<const char*>(txt), sqlite3_column_bytes(st.get(), 0))
               : std::string();
}

std::string Storage::CloudGet(const std::string& key, const std::string& def) {
    auto v = CloudFind(key);
    return v ? *v : def;
}

void Storage::CloudSet(const std::string& key, const std::string& value) {
    Lock lock(mu_);
    BeforeWrite();
    StmtPtr st = Prepare(db_, "INSERT OR REPLACE INTO cloud(key,value) VALUES(?,?)");
    if (!st) Fail("prepare", SQLITE_ERROR);
    int b = BindText(st.get(), 1, key);
    if (b == SQLITE_OK) b = BindText(st.get(), 2, value);
    if (b != SQLITE_OK) Fail("write of " + key, b);
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) Fail("write of " + key, rc);
}

void Storage::CloudDelete(const std::string& key) {
    Lock lock(mu_);
    BeforeWrite();
    StmtPtr st = Prepare(db_, "DELETE FROM cloud WHERE key=?");
    if (!st) Fail("prepare", SQLITE_ERROR);
    if (int b = BindText(st.get(), 1, key); b != SQLITE_OK) Fail("delete of " + key, b);
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) Fail("delete of " + key, rc);
}

std::vector<std::string> Storage::CloudKeys(const std::string& prefix) {
    Lock lock(mu_);
    BeforeRead();
    // substr rather than LIKE or GLOB: the prefix is matched byte for byte, wildcards and all.
    StmtPtr st = Prepare(db_, "SELECT key FROM cloud WHERE substr(key,1,length(?1))=?1 ORDER BY key");
    if (!st) Fail("prepare", SQLITE_ERROR);
    // ?1 stands twice in the statement but is bound once. An empty prefix lists all keys.
    if (int b = BindText(st.get(), 1, prefix); b != SQLITE_OK) Fail("list of " + prefix, b);
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* txt = sqlite3_column_text(st.get(), 0);
        out.emplace_back(txt ? reinterpret_cast<const char*>(txt) : "", sqlite3_column_bytes(st.get(), 0));
    }
    if (rc != SQLITE_DONE) Fail("list of " + prefix, rc);
    return out;
}

// A nested call joins the outer transaction and has no rollback of its own: if the outer fn
// catches its exception, what it wrote is committed with the rest. The lock is held while fn runs
// and fn's own calls take it again, so mu_ has to be recursive.
void Storage::Transaction(const std::function<void()>& fn) {
    Lock lock(mu_);
    if (txDepth_ > 0) {
        fn();
        return;
    }
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through fn.
    Exec("BEGIN IMMEDIATE");
    ++txDepth_;
    try {
        fn();
        // Lowered before COMMIT: if that throws, the depth is already 0 and the check below keeps
        // it from going negative.
        --txDepth_;
        Exec("COMMIT");
    } catch (...) {
        if (txDepth_ > 0) --txDepth_;
        // Run without Exec, so that a failing rollback does not replace the exception being passed
        // on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Storage& Storage::Instance() {
    if (!g_instance) {
        // With no instance set, a store in memory is made on first use; what is put there is gone
        // when the process ends.
        static Storage memory(":memory:");
        return memory;
    }
    return *g_instance;
}

void Storage::SetInstance(Storage* s) {
    g_instance = s;
}

namespace {
// A failed write does not reach the caller: it is logged and announced through WriteFailed.
// Exceptions other than StorageError pass through.
template <class F>
void Write(const std::string& key, F write) {
    try {
        write(Storage::Instance());
    } catch (const StorageError& e) {
        Log::Error("the preference {} was not stored: {}", key, e.what());
        Storage::WriteFailed.Raise(e.what());
    }
}
// Returns def when the store cannot be read. Unlike Write it raises no event.
template <class T, class F>
T Read(const std::string& key, T def, F read) {
    try {
        return read(Storage::Instance());
    } catch (const StorageError& e) {
        Log::Error("the preference {} could not be read: {}", key, e.what());
        return def;
    }
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& k, int v) {
    Write(k, [&](Storage& s) { s.SetInt(k, v); });
}
int PlayerPrefs::GetInt(const std::string& k, int d) {
    // d serves twice: inside for a missing key or another type, outside for a failed read.
    return Read(k, d, [&](Storage& s) { return s.GetInt(k, d); });
}
void PlayerPrefs::SetFloat(const std::string& k, float v) {
    Write(k, [&](Storage& s) { s.SetFloat(k, v); });
}
float PlayerPrefs::GetFloat(const std::string& k, float d) {
    return Read(k, d, [&](Storage& s) { return s.GetFloat(k, d); });
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
    Write(k, [&](Storage& s) { s.SetString(k, v); });
}
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
    return Read(k, d, [&](Storage& s) { return s.GetString(k, d); });
}
bool PlayerPrefs::HasKey(const std::string& k) {
    // A store that cannot be read reports the key as absent.
    return Read(k, false, [&](Storage& s) { return s.HasKey(k); });
}
void PlayerPrefs::DeleteKey(const std::string& k) {
    // Goes through Write, so a failed delete is also logged and raised as a failed write.
    Write(k, [&](Storage& s) { s.DeleteKey(k); });
}

}  // namespace eng

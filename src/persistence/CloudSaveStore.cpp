#include "persistence/CloudSaveStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/base/DateTime.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/storage/Storage.h"
#include "persistence/SaveWriter.h"

namespace fs = std::filesystem;

namespace {

// Backup keys (and backup file names) are prefix + sequence + "." + the local time of the backup in
// seconds; the zero-padded sequence keeps them in the order they were written whatever the clock did.
struct BackupKey {
    long long seq = 0;
    long long stamp = 0;
};

BackupKey ParseKey(const std::string& key, const char* prefix) {
    BackupKey k;
    const char* p = key.c_str() + std::char_traits<char>::length(prefix);
    char* end = nullptr;
    k.seq = std::strtoll(p, &end, 10);
    if (end && *end == '.') k.stamp = std::strtoll(end + 1, nullptr, 10);
    return k;
}

std::string MakeKey(const char* prefix, long long seq, long long stamp) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%012lld.%lld", seq, stamp);
    return std::string(prefix) + buf;
}

// No real record comes near this; a larger file is not a backup of ours.
constexpr std::size_t kMaxBackupBytes = 64u << 20;

std::string ReadValue(eng::Storage& s, const CloudSaveStore::Entry& e) {
    if (e.path.empty()) return s.CloudGet(e.key, "");
    try {
        return eng::ReadRegularFile(e.path, kMaxBackupBytes);
    } catch (const eng::JsonError& err) {
        eng::Log::Error("the backup {} cannot be read: {}", e.key, err.what());
        return "";
    }
}

bool IsBackupName(const std::string& name) {
    return name.rfind(CloudSaveStore::kBackupPrefix, 0) == 0 && !name.ends_with(".tmp");
}

// Every backup, the files and those still inside the database, oldest first; values not read.
std::vector<CloudSaveStore::Entry> BackupList(eng::Storage& s, const std::string& folder) {
    std::vector<CloudSaveStore::Entry> out;
    for (const std::string& k : s.CloudKeys(CloudSaveStore::kBackupPrefix)) out.push_back({k, "", ""});
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec))
        for (const auto& f : fs::directory_iterator(folder, ec)) {
            std::string name = f.path().filename().string();
            if (IsBackupName(name) && f.is_regular_file(ec)) out.push_back({name, "", f.path().string()});
        }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        long long sa = ParseKey(a.key, CloudSaveStore::kBackupPrefix).seq;
        long long sb = ParseKey(b.key, CloudSaveStore::kBackupPrefix).seq;
        return sa != sb ? sa < sb : a.key < b.key;
    });
    return out;
}

void Remove(eng::Storage& s, const CloudSaveStore::Entry& e) {
    if (e.path.empty()) {
        s.CloudDelete(e.key);
    } else {
        std::error_code ec;
        fs::remove(e.path, ec);
        if (ec) throw eng::StorageError(e.path + ": cannot be removed: " + ec.message());
    }
}

// After a save: backups an older version kept in the database become files, and the oldest beyond the
// count go. A failure here costs nothing that was saved, so it is only logged.
void Tidy(eng::Storage& s, const std::string& folder, int count) {
    std::vector<CloudSaveStore::Entry> all = BackupList(s, folder);
    const size_t keep = count > 0 ? static_cast<size_t>(count) : 0;
    for (size_t i = 0; i < all.size(); ++i) {
        CloudSaveStore::Entry& e = all[i];
        try {
            if (i + keep < all.size()) {
                Remove(s, e);
            } else if (e.path.empty() && !folder.empty()) {
                fs::create_directories(folder);
                std::string path = (fs::path(folder) / e.key).string();
                s.WriteFileDurably(path, s.CloudGet(e.key, ""));
                s.CloudDelete(e.key);
            }
        } catch (const std::exception& err) {
            eng::Log::Error("the backup {} was not tidied: {}", e.key, err.what());
        }
    }
}

std::vector<CloudSaveStore::Entry> Read(const std::vector<std::string>& keys) {
    eng::Storage& s = eng::Storage::Instance();
    std::vector<CloudSaveStore::Entry> out;
    out.reserve(keys.size());
    for (const std::string& k : keys) out.push_back({k, s.CloudGet(k, ""), ""});
    return out;
}

}  // namespace

std::string CloudSaveStore::Get() {
    SaveWriter::Wait();
    return eng::Storage::Instance().CloudGet(kKey, kDefault);
}

bool CloudSaveStore::IsSavedProgress(const std::string& value) {
    return !value.empty() && value != kDefault;
}

std::string CloudSaveStore::BackupFolder() {
    return Here().folder;
}

CloudSaveStore::Place CloudSaveStore::Here() {
    Place p;
    p.store = &eng::Storage::Instance();
    p.folder = backupDir;
    if (p.folder.empty() && !p.store->path().empty() && p.store->path() != ":memory:")
        p.folder = (fs::path(p.store->path()).parent_path() / "backups").string();
    p.count = backupCount;
    p.intervalSeconds = backupIntervalSeconds;
    p.now = eng::Clock::Now().SecondsSinceEpoch();
    return p;
}

void CloudSaveStore::Store(const std::string& record,
                           const std::function<bool(const std::string&)>& previousIsGood, bool forceBackup) {
    SaveWriter::Wait();  // saves land in the order they were made
    StoreAt(Here(), record, previousIsGood, forceBackup);
}

void CloudSaveStore::StoreAt(const Place& place, const std::string& record,
                             const std::function<bool(const std::string&)>& previousIsGood,
                             bool forceBackup) {
    eng::Storage& s = *place.store;
    const std::string& folder = place.folder;
    std::vector<Entry> backups = BackupList(s, folder);
    const long long now = place.now;
    BackupKey newest = backups.empty() ? BackupKey{} : ParseKey(backups.back().key, kBackupPrefix);
    // A clock set back counts as due, so backups do not stop until it catches up.
    bool due = place.count > 0 && (forceBackup || backups.empty() ||
                                   now - newest.stamp >= place.intervalSeconds || now < newest.stamp);
    // Only then is the record being replaced read: most saves write the new record and nothing else.
    std::optional<std::string> previous = due ? s.CloudFind(kKey) : std::nullopt;
    std::optional<Entry> backup;
    if (previous && IsSavedProgress(*previous) && *previous != record &&
        (backups.empty() || ReadValue(s, backups.back()) != *previous) && previousIsGood &&
        previousIsGood(*previous)) {
        std::string key = MakeKey(kBackupPrefix, newest.seq + 1, now);
        backup = Entry{key, *previous, folder.empty() ? "" : (fs::path(folder) / key).string()};
    }
    // The backup file lands before the record that replaces it, and goes again if the record does not.
    if (backup && !backup->path.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        s.WriteFileDurably(backup->path, backup->value);
    }
    try {
        s.Transaction([&] {
            if (backup && backup->path.empty()) s.CloudSet(backup->key, backup->value);
            s.CloudSet(kKey, record);
        });
    } catch (...) {
        if (backup && !backup->path.empty()) {
            std::error_code ec;
            fs::remove(backup->path, ec);
        }
        throw;
    }
    // Most saves add no backup: then there is nothing to drop, unless older ones still wait to move out.
    const size_t kept = backups.size() + (backup ? 1 : 0);
    const bool legacy =
        std::any_of(backups.begin(), backups.end(), [](const Entry& e) { return e.path.empty(); });
    if (legacy || kept > static_cast<size_t>(std::max(place.count, 0))) Tidy(s, folder, place.count);
}

std::vector<CloudSaveStore::Entry> CloudSaveStore::Backups() {
    SaveWriter::Wait();
    eng::Storage& s = eng::Storage::Instance();
    std::vector<Entry> out = BackupList(s, BackupFolder());
    for (Entry& e : out) e.value = ReadValue(s, e);
    return {out.rbegin(), out.rend()};
}

std::string CloudSaveStore::KeepUnreadable(const std::string& record) {
    SaveWriter::Wait();
    eng::Storage& s = eng::Storage::Instance();
    std::string kept;
    s.Transaction([&] {
        std::vector<std::string> keys = s.CloudKeys(kUnreadablePrefix);
        for (const std::string& k : keys)
            if (s.CloudGet(k, "") == record) {
                kept = k;
                return;
            }
        long long seq = keys.empty() ? 1 : ParseKey(keys.back(), kUnreadablePrefix).seq + 1;
        kept = MakeKey(kUnreadablePrefix, seq, eng::Clock::Now().SecondsSinceEpoch());
        s.CloudSet(kept, record);
    });
    return kept;
}

std::vector<CloudSaveStore::Entry> CloudSaveStore::Unreadable() {
    SaveWriter::Wait();
    return Read(eng::Storage::Instance().CloudKeys(kUnreadablePrefix));
}

#include "persistence/CloudSaveStore.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/base/DateTime.h"
#include "engine/storage/Storage.h"

namespace {

// Backup keys are prefix + sequence + "." + the local time of the backup in seconds; the zero-padded
// sequence keeps them in the order they were written whatever the clock did.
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

std::vector<CloudSaveStore::Entry> Read(const std::vector<std::string>& keys) {
    eng::Storage& s = eng::Storage::Instance();
    std::vector<CloudSaveStore::Entry> out;
    out.reserve(keys.size());
    for (const std::string& k : keys) out.push_back({k, s.CloudGet(k, "")});
    return out;
}

}  // namespace

std::string CloudSaveStore::Get() {
    return eng::Storage::Instance().CloudGet(kKey, kDefault);
}

bool CloudSaveStore::IsSavedProgress(const std::string& value) {
    return !value.empty() && value != kDefault;
}

void CloudSaveStore::Store(const std::string& record,
                           const std::function<bool(const std::string&)>& previousIsGood, bool forceBackup) {
    eng::Storage& s = eng::Storage::Instance();
    s.Transaction([&] {
        std::vector<std::string> keys = s.CloudKeys(kBackupPrefix);
        const long long now = eng::Clock::Now().SecondsSinceEpoch();
        BackupKey newest = keys.empty() ? BackupKey{} : ParseKey(keys.back(), kBackupPrefix);
        // A clock set back counts as due, so backups do not stop until it catches up.
        bool due = backupCount > 0 && (forceBackup || keys.empty() ||
                                       now - newest.stamp >= backupIntervalSeconds || now < newest.stamp);
        // Only then is the record being replaced read: most saves write the new record and nothing else.
        std::optional<std::string> previous = due ? s.CloudFind(kKey) : std::nullopt;
        if (previous && IsSavedProgress(*previous) && *previous != record &&
            (keys.empty() || s.CloudGet(keys.back(), "") != *previous) && previousIsGood &&
            previousIsGood(*previous)) {
            keys.push_back(MakeKey(kBackupPrefix, newest.seq + 1, now));
            s.CloudSet(keys.back(), *previous);
        }
        s.CloudSet(kKey, record);
        size_t keep = backupCount > 0 ? static_cast<size_t>(backupCount) : 0;
        for (size_t i = 0; i + keep < keys.size(); ++i) s.CloudDelete(keys[i]);
    });
}

std::vector<CloudSaveStore::Entry> CloudSaveStore::Backups() {
    std::vector<Entry> out = Read(eng::Storage::Instance().CloudKeys(kBackupPrefix));
    return {out.rbegin(), out.rend()};
}

std::string CloudSaveStore::KeepUnreadable(const std::string& record) {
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
    return Read(eng::Storage::Instance().CloudKeys(kUnreadablePrefix));
}

#include "persistence/CloudSaveStore.h"

#include <cstdio>

#include "engine/Storage.h"

namespace {

// Zero-padded so that the keys sort in the order they were written.
std::string KeyFor(const char* prefix, long long seq) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%012lld", seq);
    return std::string(prefix) + buf;
}

long long NextSeq(const std::vector<std::string>& keys, const char* prefix) {
    if (keys.empty()) return 1;
    return std::atoll(keys.back().c_str() + std::char_traits<char>::length(prefix)) + 1;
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
                           const std::function<bool(const std::string&)>& previousIsGood) {
    eng::Storage& s = eng::Storage::Instance();
    s.Transaction([&] {
        std::vector<std::string> keys = s.CloudKeys(kBackupPrefix);
        std::optional<std::string> newest;
        if (!keys.empty()) newest = s.CloudFind(keys.back());
        auto push = [&](const std::string& value) {
            if (backupCount <= 0 || (newest && *newest == value)) return;
            std::string key = KeyFor(kBackupPrefix, NextSeq(keys, kBackupPrefix));
            s.CloudSet(key, value);
            keys.push_back(key);
            newest = value;
        };
        std::optional<std::string> previous = s.CloudFind(kKey);
        if (previous && IsSavedProgress(*previous) && *previous != record &&
            (!newest || *newest != *previous) && previousIsGood && previousIsGood(*previous))
            push(*previous);
        push(record);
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
        kept = KeyFor(kUnreadablePrefix, NextSeq(keys, kUnreadablePrefix));
        s.CloudSet(kept, record);
    });
    return kept;
}

std::vector<CloudSaveStore::Entry> CloudSaveStore::Unreadable() {
    return Read(eng::Storage::Instance().CloudKeys(kUnreadablePrefix));
}

#pragma once
// The cloud key-value save service, kept locally: the text variable "cloud_save_data" (default
// "no-save-data") in the store's SQLite database, plus a few rolling backups of the last good records and
// the copies of records that could not be read. Every change is one transaction: a crash or a failed
// write leaves the previous record and backups as they were.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persistence/PersistenceSettings.h"

class CloudSaveStore {
public:
    static constexpr const char* kKey = "cloud_save_data";
    static constexpr const char* kDefault = "no-save-data";
    static constexpr const char* kBackupPrefix = "cloud_save_data.backup.";
    static constexpr const char* kUnreadablePrefix = "cloud_save_data.unreadable.";

    /// How many good records are kept as backups (a setting; 0 keeps none).
    static inline int backupCount = PersistenceSettings{}.saveBackups;

    struct Entry {
        std::string key;
        std::string value;
    };

    /// The stored value, or "no-save-data" when nothing was ever stored.
    static std::string Get();
    /// A value is saved progress unless it is empty or "no-save-data".
    static bool IsSavedProgress(const std::string& value);
    static bool HasSavedProgress() { return IsSavedProgress(Get()); }

    /// Makes `record` (already verified by the caller) the stored record and the newest backup. The
    /// record it replaces is first kept as a backup too, when previousIsGood says it reads and it is not
    /// already the newest one. Older backups beyond backupCount are dropped. Throws eng::StorageError,
    /// with nothing changed, when the store fails.
    static void Store(const std::string& record,
                      const std::function<bool(const std::string&)>& previousIsGood);

    /// The backups, newest first.
    static std::vector<Entry> Backups();
    /// Keeps a copy of a record that could not be read (once per distinct value); returns its key.
    static std::string KeepUnreadable(const std::string& record);
    /// The kept unreadable copies, oldest first.
    static std::vector<Entry> Unreadable();
};

#pragma once
// The cloud key-value save service, kept locally: the text variable "cloud_save_data" (default
// "no-save-data") in the store's SQLite database, rolling backups of earlier good records as files beside
// it, and copies of records that could not be read. A failed write leaves the previous record and the
// backups as they were.
//
// A backup is the record a save replaces, taken at most once per backupIntervalSeconds (and always for
// an import), so the backups reach back in time instead of repeating the last few saves, and a save
// writes the record once on most calls. Backups are files of their own (written durably: a temporary
// file, synced, renamed), so a database that gets damaged does not take them with it. Each holds the
// stored value exactly as `drovask save export` prints it. Backups that older versions kept inside the
// database are still read, and moved out into files by the next save.
#include <functional>
#include <string>
#include <vector>

#include "persistence/PersistenceSettings.h"

namespace eng {
class Storage;
}

class CloudSaveStore {
public:
    static constexpr const char* kKey = "cloud_save_data";
    static constexpr const char* kDefault = "no-save-data";
    static constexpr const char* kBackupPrefix = "cloud_save_data.backup.";
    static constexpr const char* kUnreadablePrefix = "cloud_save_data.unreadable.";

    /// How many backups are kept (0 keeps none).
    static inline int backupCount = PersistenceSettings{}.saveBackups;
    /// Least time between two backups, on the local clock.
    static inline int backupIntervalSeconds = PersistenceSettings{}.saveBackupIntervalSeconds;
    /// Where backup files go; empty: the folder "backups" beside the store's database (none for a store
    /// held in memory).
    static inline std::string backupDir;

    struct Entry {
        std::string key;
        std::string value;
        /// The backup's file; empty for one still kept inside the database.
        std::string path;
    };

    /// The stored value, or "no-save-data" when nothing was ever stored. Reading the store first waits
    /// for the saves still being written (here and in Backups, Unreadable and KeepUnreadable).
    static std::string Get();
    /// A value is saved progress unless it is empty or "no-save-data".
    static bool IsSavedProgress(const std::string& value);
    static bool HasSavedProgress() { return IsSavedProgress(Get()); }

    /// Where and how a record is stored: the store, the backup folder and the backup settings, and the
    /// local time of the save. Taken on the frame thread, so a save written on another thread reads no
    /// setting or clock the frame thread may change meanwhile.
    struct Place {
        eng::Storage* store = nullptr;
        std::string folder;
        int count = 0;
        int intervalSeconds = 0;
        long long now = 0;
    };
    /// The store game code uses, the settings and the clock as they are now.
    static Place Here();

    /// Makes `record` (already checked by the caller) the stored record. The record it replaces becomes
    /// the newest backup when previousIsGood says it reads, it differs from the newest backup, and the
    /// last backup is older than the interval (or forceBackup). Backups beyond backupCount are dropped,
    /// oldest first. Throws eng::StorageError, with the record and the backups as they were, when the
    /// store fails.
    static void Store(const std::string& record,
                      const std::function<bool(const std::string&)>& previousIsGood,
                      bool forceBackup = false);
    /// Store at a place taken earlier (any thread; touches nothing but the place's store and folder).
    static void StoreAt(const Place& place, const std::string& record,
                        const std::function<bool(const std::string&)>& previousIsGood,
                        bool forceBackup = false);

    /// The backups, newest first. A backup file that cannot be read has an empty value.
    static std::vector<Entry> Backups();
    /// The folder backup files go to (empty when the store keeps none).
    static std::string BackupFolder();
    /// Keeps a copy of a record that could not be read (once per distinct value); returns its key.
    static std::string KeepUnreadable(const std::string& record);
    /// The kept unreadable copies, oldest first.
    static std::vector<Entry> Unreadable();
};

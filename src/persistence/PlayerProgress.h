#pragma once
// Saving and loading the player model (PlayerStats, DailyRewards) through the save record. These are the
// model's SaveProgress and LoadProgress; they live here because the record sits above the model.
//
// A stored value is decoded and checked in full (format, dates, catalogue ids, grades, slots) before
// anything of the model changes, so a bad record leaves the model untouched. A save checks its own
// record the same way before storing it, and a failed write keeps the previous record and reports itself.
// The frame thread only snapshots the model into a record; the writer thread (SaveWriter) encodes and
// stores it.
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "persistence/SaveData.h"

class PlayerProgress {
public:
    /// The record of the model as it is now (saveDate = now).
    static SaveData BuildSaveData();
    /// The catalogue checks: item, hero ids, grades, slots and craft types. Throws SaveRecordError.
    static void Validate(const SaveData& record);
    /// What no game could have written, for records that come from outside (`save import`): negative
    /// currencies and counters, progress past the chapters that exist, item and skill levels or stacks
    /// that generation and stacking cannot produce, unknown heroes and skills, two items in one slot or
    /// an item in a slot of another type, a save date that does not parse. Throws SaveRecordError
    /// naming the field.
    static void CheckPossible(const SaveData& record);
    /// Decode plus Validate: what a stored value must pass before it is loaded or stored.
    static SaveData DecodeAndValidate(std::string_view stored);
    /// True when the stored value decodes and validates.
    static bool IsGood(std::string_view stored);

    /// Applies a validated record to the empty model of a fresh launch (adds to its lists). Currency and
    /// heal-kit events are raised; inventory events are not; stats are not recomputed.
    static void LoadProgress(const SaveData& record);
    /// Builds and checks the record from the model as it is now, and hands it to the writer thread,
    /// which stores it durably (the replaced record may become a backup). cloudUpdate is accepted for the
    /// callers' sake; every save stores. False when the record could not be made; a write that fails on
    /// the writer's thread is reported on this one by the next save or WaitForSaves, or by DeliverResults
    /// called once a frame. A failure's reason is in lastSaveError, the debug log and the SaveFailed
    /// event, and the previous record stays.
    static bool SaveProgress(bool cloudUpdate = true);
    /// Waits for every save handed to the writer; true when all of them landed.
    static bool WaitForSaves();
    /// Reports what the writer's finished saves came to (SaveFailed for those that failed); true when
    /// none failed. Frame thread.
    static bool DeliverResults();

    /// The model holds a loaded or a new player. Until then a save is refused: an empty model must never
    /// replace a record (for example one that could not be read) or push out its backups.
    static inline bool modelReady = false;

    /// Why the last save failed (empty after a good one).
    static inline std::string lastSaveError;
    /// Raised when a save fails, with a short message for the player.
    static inline eng::Event<const std::string&> SaveFailed;
    /// The message SaveFailed carries.
    static constexpr const char* kSaveFailedMessage = "Progress Not Saved";

private:
    static void Failed(const std::string& why);
};

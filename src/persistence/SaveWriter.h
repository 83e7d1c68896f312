#pragma once
// Writes save records on a thread of its own, so a save costs the frame only the snapshot of the model.
// Records are written one at a time in the order they were made; a record still waiting when a newer one
// comes is dropped for it (the newest wins a burst). What each write came to is kept for the frame
// thread to take, in order. Everything that reads the stored record waits for the writer first.
#include <optional>
#include <string>
#include <vector>

#include "persistence/CloudSaveStore.h"
#include "persistence/SaveData.h"

class SaveWriter {
public:
    /// Queues a checked record to be encoded and stored at `place`. With `background` off, writes it
    /// here and now.
    static void Submit(SaveData record, const CloudSaveStore::Place& place);
    /// Waits until nothing is waiting or being written. Any thread but the writer's own.
    static void Wait();
    /// Writes what is waiting and ends the writer's thread (a later record starts it again). Every way
    /// out of the program calls it, so no thread is writing while the program's statics are taken apart.
    static void Shutdown();
    /// The writer's thread exists.
    static bool Running();
    /// What the writes since the last call came to, in order: none for a record that landed, the reason
    /// for one that did not.
    static std::vector<std::optional<std::string>> TakeResults();

    /// Off: records are written on the thread that submits them (a forked child has no writer thread).
    static inline bool background = true;
};

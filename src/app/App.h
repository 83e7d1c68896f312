#pragma once
// The program around the game: data directory, log, store, engine, console and the start-up flow. Every
// command (window, headless, console, save) goes through one App so they start the game the same way.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/ExitCode.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/Storage.h"

struct AppOptions {
    std::string dataDir;  ///< empty: the default data directory
    std::optional<std::uint64_t> seed;
    bool headless = false;
    bool logToStderr = true;
    /// Commands that only read the save (save export, save decode): no lock, no log file, the store
    /// opened read-only, so they work beside a running game and on a directory that cannot be written.
    bool readOnly = false;
    /// Play on a throw-away copy of the stored save and settings-free data (a single-level run): nothing
    /// the game writes reaches the data directory.
    bool scratchCopy = false;
};

class App {
public:
    explicit App(AppOptions o);
    ~App();

    /// Takes the data directory's lock (unless read-only), opens the log and store and registers
    /// everything; kExitOk or an exit code, with lastError() saying why.
    int Init();
    /// Loads the start scene and runs frames until its start-up flow has moved on (or nothing is registered).
    void StartGame();

    eng::Engine& engine() { return *engine_; }
    eng::Console& console() { return eng::Console::Global(); }
    /// Where the game reads and writes (the scratch copy when one is used).
    const std::string& dataDir() const { return dataDir_; }
    const std::string& lastError() const { return error_; }

    /// Name of the start scene.
    static constexpr const char* kStartScene = "Init";

private:
    /// Copies the stored save (and remote values) of `source` into a new scratch directory and plays there.
    int MakeScratchCopy(const std::string& source);

    AppOptions opt_;
    std::string dataDir_;
    /// The scratch copy's directory, removed when the app goes.
    std::string scratchDir_;
    std::string error_;
    std::unique_ptr<eng::DirectoryLock> lock_;
    std::unique_ptr<eng::Storage> storage_;
    std::unique_ptr<eng::Engine> engine_;
};

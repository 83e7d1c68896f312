#include "app/App.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/Registration.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/console/EngineCommands.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/InitScript.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveWriter.h"
#include "services/Services.h"

namespace fs = std::filesystem;

App::App(AppOptions o) : opt_(std::move(o)) {}

App::~App() {
    if (engine_) engine_->Quit();  // the save-on-quit components run here
    // Every save made so far lands before the program goes; a failed one is in the log.
    PlayerProgress::WaitForSaves();
    engine_.reset();
    Services::Reset();  // after the engine: its components may still call the services while they go
    // The saves made while the engine went land, and the writer's thread ends here, on every way out
    // of the program, rather than among the statics after main.
    SaveWriter::Shutdown();
    PlayerProgress::DeliverResults();
    eng::Storage::SetInstance(nullptr);
    storage_.reset();
    CloudSaveStore::backupDir.clear();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        fs::remove_all(scratchDir_, ec);
    }
    lock_.reset();  // last: the directory is free once nothing of this run writes it any more
}

int App::MakeScratchCopy(const std::string& source) {
    std::string tmpl = (fs::temp_directory_path() / "drovask-scratch-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error_ = "cannot make a scratch directory for the run: " + std::string(std::strerror(errno));
        return kExitStorage;
    }
    scratchDir_ = tmpl;
    try {
        const fs::path db = fs::path(source) / "drovask.db";
        if (fs::exists(db))
            eng::Storage::Snapshot(db.string(), (fs::path(scratchDir_) / "drovask.db").string());
    } catch (const eng::StorageError& e) {
        error_ = std::string("cannot copy the save for the run: ") + e.what();
        return kExitStorage;
    }
    // Remote tuning values change how a level plays; the copy plays with the same ones.
    std::error_code ec;
    const fs::path remote = fs::path(source) / "remote_config.json";
    if (fs::exists(remote, ec)) fs::copy_file(remote, fs::path(scratchDir_) / "remote_config.json", ec);
    dataDir_ = scratchDir_;
    return kExitOk;
}

int App::Init() {
    dataDir_ = opt_.dataDir.empty() ? eng::Paths::DefaultDataDir() : opt_.dataDir;
    std::error_code ec;
    if (!opt_.readOnly) fs::create_directories(dataDir_, ec);
    if (!opt_.readOnly && (ec || !fs::is_directory(dataDir_))) {
        error_ = "cannot use the data directory " + dataDir_ + ": " + (ec ? ec.message() : "not a directory");
        return kExitStorage;
    }
    dataDir_ = fs::absolute(dataDir_).string();
    // Before anything is written: a second process on the same directory changes nothing at all. A run
    // on a scratch copy takes it too: its log goes into the directory, and its copy is then consistent.
    if (!opt_.readOnly) {
        std::string why;
        switch (eng::DirectoryLock::Acquire(dataDir_, lock_, why)) {
            case eng::DirectoryLock::Result::Taken:
                break;
            case eng::DirectoryLock::Result::Held:
                error_ = "the data directory " + dataDir_ + " is in use by " + why + "; close it first";
                return kExitDataDirInUse;
            case eng::DirectoryLock::Result::Failed:
                error_ = "cannot lock the data directory " + dataDir_ + ": " + why;
                return kExitStorage;
        }
    }
    const std::string logDir = opt_.dataDir.empty() ? eng::Paths::StateDir() : dataDir_;
    if (opt_.scratchCopy)
        if (int r = MakeScratchCopy(dataDir_); r != kExitOk) return r;
    eng::Paths::SetDataDir(dataDir_);
    eng::Log::Init(opt_.readOnly ? std::string() : logDir, opt_.logToStderr);
    eng::Log::Info("Data directory {}{}", dataDir_, opt_.scratchCopy ? " (a scratch copy of the save)" : "");

    std::uint64_t seed = opt_.seed ? *opt_.seed : std::random_device{}();
    eng::Random::Seed(seed);
    eng::Log::Info("Random seed {}", seed);

    const std::string dbPath = (fs::path(dataDir_) / "drovask.db").string();
    try {
        if (opt_.readOnly) {
            storage_ = std::make_unique<eng::Storage>(dbPath, eng::Storage::Mode::ReadOnly);
        } else {
            std::string setAside;
            storage_ = eng::Storage::OpenRecovering(dbPath, setAside);
            InitScript::storeSetAside = setAside;
            if (!setAside.empty()) eng::Log::Error("{}", setAside);
        }
    } catch (const eng::StorageError& e) {
        error_ = e.what();
        eng::Log::Error("{}", error_);
        return kExitStorage;
    }
    CloudSaveStore::backupDir = (fs::path(dataDir_) / "backups").string();
    eng::Storage::SetInstance(storage_.get());
    InitServices(dataDir_);

    engine_ = std::make_unique<eng::Engine>();
    eng::Console& c = console();
    eng::RegisterEngineCommands(c);
    RegisterAllConsoleClasses(c);
    RegisterAllScenes(*engine_, opt_.headless);
    return kExitOk;
}

void App::StartGame() {
    if (!engine_->HasScene(kStartScene)) {
        eng::Log::Warn("No start scene registered; the game has nothing to start");
        return;
    }
    engine_->LoadSceneNow(kStartScene);
    // The start-up flow decides on the first frames; stop once it has moved to another scene.
    engine_->RunUntil(
        [this] { return engine_->activeSceneName() != kStartScene || engine_->quitRequested(); }, 5.0);
}

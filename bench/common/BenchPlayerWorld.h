#pragma once
// A data directory of its own with the game's store, log and catalogue, and a player holding 500 items (496
// pieces of gear and four stacks of parts) and 4 crafts at progress 229: the player the save and menu
// benchmarks measure with.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/ItemDatabase.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveWriter.h"
#include "progression/CraftingItem.h"
#include "progression/PlayerStats.h"

class BenchPlayerWorld {
public:
    BenchPlayerWorld() {
        if (!std::getenv("DROVASK_CONTENT_DIR"))
            setenv("DROVASK_CONTENT_DIR", DROVASK_SOURCE_DIR "/content", 0);
        dir = std::filesystem::temp_directory_path() / ("drovask-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The game's log: each save writes its record to the log file.
        eng::Log::Init(dir.string(), false);
        store = std::make_unique<eng::Storage>((dir / "drovask.db").string());
        eng::Storage::SetInstance(store.get());
        engine = std::make_unique<eng::Engine>();
        ItemDatabase::Get();
        MakePlayer();
    }
    ~BenchPlayerWorld() {
        engine.reset();
        SaveWriter::Shutdown();  // as the game's end: no writer left running into the program's exit
        eng::Storage::SetInstance(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    BenchPlayerWorld(const BenchPlayerWorld&) = delete;
    BenchPlayerWorld& operator=(const BenchPlayerWorld&) = delete;

    static void MakePlayer() {
        PlayerStats::ResetState();
        PlayerStats::maxChapter = 229;
        const char* types[] = {"weapon", "armor", "accessory"};
        const char* grades[] = {"gray", "green", "blue", "purple", "orange"};
        for (int i = 0; i < 496; ++i)
            PlayerStats::GenerateItemByLvlTypeGrade(types[i % 3], 1 + i % 12, grades[i % 5], true, -1, false);
        for (const char* g : {"gray", "green", "blue", "purple"})
            PlayerStats::AddCraftPartsToInventory(g, 40, false);
        PlayerStats::InitHeroesList(0, {0, 1});
        PlayerStats::InitSkillsList({{1, 3}, {2, 7}});
        for (int slot = 0; slot < 4; ++slot) {
            auto c = std::make_shared<CraftingItem>();
            c->slotId = slot;
            c->type = types[slot % 3];
            c->grade = grades[1 + slot];
            c->startTime = eng::Clock::Now();
            c->endTime = c->startTime + eng::TimeSpan::FromHours(slot + 1);
            c->level = 10;
            PlayerStats::craftingList.push_back(c);
        }
        PlayerProgress::modelReady = true;
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::Storage> store;
    std::unique_ptr<eng::Engine> engine;
};

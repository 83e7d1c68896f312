// Item generation and the stats recomputation on a large inventory.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "progression/PlayerStats.h"

namespace {

// Fills the static PlayerStats with a seeded hero, skills and inventory, then times generating one
// item and recomputing the stats against it. Each benchmark builds a Player first, outside the
// timed loop, and its size argument sets how many items are generated.
struct Player {
    eng::Engine engine;
    Player(int items) {
        // A content directory already set in the environment wins over the source tree's.
        if (!std::getenv("DROVASK_CONTENT_DIR"))
            setenv("DROVASK_CONTENT_DIR", DROVASK_SOURCE_DIR "/content", 1);
        ItemDatabase::Create(engine.scene());
        eng::Random::Seed(1);
        PlayerStats::ResetState();
        PlayerStats::ResetMaxChapter("c2_29");
        PlayerStats::InitHeroesList(0, {0});
        PlayerStats::InitSkillsList({{1, 12}, {2, 7}, {3, 4}, {4, 9}, {5, 3}, {6, 2}, {7, 1}, {8, 5}});
        const char* types[] = {"weapon", "armor", "accessory"};
        // Type and level share i % 3, so weapons are level 10, armor 11 and accessories 12.
        for (int i = 0; i < items; ++i)
            PlayerStats::GenerateItemByLvlTypeGrade(types[i % 3], 10 + i % 3, "blue", true, -1, false);
        const char* slots[] = {"gun", "head", "body", "legs", "shoes", "filler", "acc1"};
        for (const char* slot : slots)
            for (const ItemPtr& it : PlayerStats::inventory)
                if (!it->IsEquipped() && PlayerStats::SlotCanEquip(*it) == slot) {
                    it->Equip(slot);
                    break;
                }
    }
    // PlayerStats outlives this object, so the next benchmark must not inherit its items.
    ~Player() { PlayerStats::ResetState(); }
};

void BM_GenerateItemByLvlTypeGrade(benchmark::State& state) {
    Player p(static_cast<int>(state.range(0)));
    const char* types[] = {"weapon", "armor", "accessory"};
    const char* grades[] = {"gray", "green", "blue", "purple", "orange"};
    int i = 0;
    for (auto _ : state) {
        // Cycles of 3 and 5 give 15 type and grade pairs before repeating; i = 7 makes a blue
        // armor.
        ItemPtr item =
            PlayerStats::GenerateItemByLvlTypeGrade(types[i % 3], 11, grades[i % 5], false, -1, false);
        benchmark::DoNotOptimize(item);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateItemByLvlTypeGrade)->Arg(0)->Arg(500);

void BM_CalculateStats(benchmark::State& state) {
    Player p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PlayerStats::CalculateStats();
        benchmark::DoNotOptimize(PlayerStats::dps);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateStats)->Arg(500);

}  // namespace

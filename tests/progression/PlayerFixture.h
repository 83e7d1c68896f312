#pragma once
// A fresh player on the shipped catalogue with a fixed clock, a fixed seed and recorded notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlobalStateGuard.h"
#include "data/Config.h"
#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "progression/NotificationService.h"
#include "progression/PlayerStats.h"

class PlayerFixture : public ::testing::Test {
protected:
    /// Config and the player as they were before the test, put back after it.
    GlobalStateGuard globals;

    void SetUp() override {
        eng::Random::Seed(1);
        eng::Clock::Set(*eng::DateTime::FromParts(2030, 1, 1, 10, 0, 0));
        Config::debugMode = false;
        PlayerStats::ResetState();
        PlayerStats::writeSafePref = nullptr;
        NotificationService::Install(&notes);
    }
    void TearDown() override {
        NotificationService::Install(nullptr);
        eng::Clock::UseSystem();
    }

    /// An item of template `id` added to the inventory.
    ItemPtr Give(int id, int lvl = 1, const std::string& grade = "gray") {
        return PlayerStats::GenerateItemByLvlTypeGrade("weapon", lvl, grade, true, id, false);
    }
    /// The first catalogue template of a child type.
    InvItemRef Template(const std::string& childType) {
        for (const auto& t : db.allItems)
            if (t->type == childType) return t;
        return nullptr;
    }
    /// A hand-made item of a child type, added to the inventory.
    ItemPtr Make(const std::string& childType, int lvl = 1) {
        auto i = std::make_shared<Item>();
        i->itemDbRef = Template(childType);
        i->itemLvl = lvl;
        i->grade = "gray";
        PlayerStats::inventory.push_back(i);
        return i;
    }
    /// Counts raises of an event for the fixture's lifetime.
    int* Count(eng::Event<>& ev) {
        auto n = std::make_shared<int>(0);
        subs.emplace_back(ev, [n] { ++*n; });
        counters.push_back(n);
        return n.get();
    }

    eng::Engine engine;
    ItemDatabase& db = ItemDatabase::Create(engine.scene());
    RecordingNotificationService notes;
    std::vector<eng::Subscription> subs;
    std::vector<std::shared_ptr<int>> counters;
};

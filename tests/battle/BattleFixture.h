#pragma once
// Small battle levels built in code: a floor, the hero, a few enemies (health components, optionally with
// a zombie brain), walls, a gate that counts its openings, the HUD and the director. A new player with
// fixed stats, a fixed seed, analytics recorded in memory.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GlobalStateGuard.h"
#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/GateController.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/ItemDatabase.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/Services.h"
#include "ui/battle/BattleCanvas.h"

/// A gate that only counts.
class CountingGate : public GateController {
public:
    int opened = 0;
    void OpenGate() override { ++opened; }
};

struct WallLayout {
    eng::Vec3 center;
    eng::Vec3 size;
    std::string tag = "Wall";
};

struct LevelLayout {
    std::vector<eng::Vec3> enemies;
    std::vector<WallLayout> walls;
    float enemyHealth = 100;
    /// Give every enemy a zombie brain (agro, knock-back, the spawned flag).
    bool zombies = false;
    eng::Vec3 hero{0, 0, 0};
    bool hud = true;
    /// Extra set-up before the director joins.
    std::function<void(eng::Scene&)> extra;
};

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::Seed(7);
        Config::googleBuild = true;
        PlayerStats::ResetState();
        SceneDirector::ResetStatic();
        SceneDirector::Instance.Reset();
        SceneDirector::lastReport.reset();
        SceneDirector::canShowPromo = true;
        PlayerStats::health = 200;
        PlayerStats::dps = 48;
        ItemDatabase::Create(engine.scene());
        reportSub_ = eng::Subscription(SceneDirector::LevelEndReported,
                                       [this](const BattleReport& r) { reports.push_back(r); });
        // Analytics recorded in memory, as if the service had come up.
        Services::Reset();
        eng::GameObject& a = engine.scene().CreateObject("Analytics");
        engine.scene().DontDestroyOnLoad(a);
        a.SetActive(false);
        analytics_ = &a.AddComponent<AnalyticsController>();
        AnalyticsController::Instance = analytics_;
        analytics_->analyticsLoaded = true;
        Services::analytics().SetAnalyticsCollectionEnabled(true);
    }
    void TearDown() override { AnalyticsController::Instance = nullptr; }

    /// Registers `name` as a level built from layout.
    void Register(const std::string& name, LevelLayout layout) {
        engine.RegisterScene(name, [this, layout](eng::Scene& s) { Build(s, layout); });
    }
    /// Registers and loads at once; returns the director.
    SceneDirector& Load(const std::string& name, LevelLayout layout) {
        Register(name, std::move(layout));
        engine.LoadSceneNow(name);
        return *SceneDirector::Instance;
    }
    SceneDirector& director() { return *SceneDirector::Instance; }
    PlayerControls& hero() { return *director().playerControls; }
    CountingGate& gate() { return *gate_; }
    Enemy& enemy(size_t i) { return *(*director().enemiesList)[i]; }
    /// Kills enemy i with one hit from within range.
    void Kill(size_t i) { enemy(i).hit(enemy(i).health, false, true, false); }
    /// Runs frames of 1/60 s.
    void Run(float seconds) { engine.Run(seconds); }
    /// How many times an analytics event was logged.
    int Logged(const std::string& event) const {
        int n = 0;
        for (const AnalyticsRecord& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
            if (r.event == event && !r.social) ++n;
        return n;
    }

    /// Before the engine: what the test changes is put back after the engine has gone.
    GlobalStateGuard globals;
    eng::Engine engine;
    std::vector<BattleReport> reports;

private:
    void Build(eng::Scene& s, const LevelLayout& layout) {
        eng::GameObject& floor = s.CreateObject("Floor");
        floor.tag = "Floor";
        floor.transform().setPosition({0, -0.5f, 0});
        floor.AddComponent<eng::BoxCollider>(eng::Vec3{80, 1, 80});
        for (const WallLayout& w : layout.walls) {
            eng::GameObject& go = s.CreateObject(w.tag);
            go.tag = w.tag;
            go.transform().setPosition(w.center);
            go.AddComponent<eng::BoxCollider>(w.size);
        }
        eng::GameObject& g = s.CreateObject("Gate");
        g.transform().setPosition({0, 1, 30});
        gate_ = &g.AddComponent<CountingGate>();
        for (size_t i = 0; i < layout.enemies.size(); ++i) {
            eng::GameObject& e = s.CreateObject("Zombie" + std::to_string(i));
            e.tag = "Enemy";
            e.transform().setPosition(layout.enemies[i]);
            e.AddComponent<eng::CircleCollider>(0.5f, 2.f).setCenter({0, 1, 0});
            auto& h = e.AddComponent<Enemy>();
            h.maxHealth = layout.enemyHealth;
            if (layout.zombies) e.AddComponent<ZombieMeele>();
        }
        BattleTemplates::CreateHero(s, layout.hero);
        if (layout.hud) CreateBattleCanvas(s);
        if (layout.extra) layout.extra(s);
        BattleTemplates::CreateSceneDirector(s);
    }
    CountingGate* gate_ = nullptr;
    AnalyticsController* analytics_ = nullptr;
    eng::Subscription reportSub_;
};

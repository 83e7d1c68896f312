#pragma once
// A started game (new player, temporary data directory) that plays small hand-made levels: the level is
// built by the real scene builder under the name "c1_1" and entered the way the campaign enters it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GlobalStateGuard.h"
#include "app/App.h"
#include "battle/Enemy.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "content/EnemyKinds.h"
#include "content/LevelData.h"
#include "content/LevelScenes.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

/// A level document: an open 20 x 30 floor, the hero at the bottom, the gate at the top, and `enemies`.
inline eng::Json TestLevel(eng::Json enemies, const std::string& name = "c1_1") {
    return eng::Json{{"name", name},
                     {"floor", {{"min", {-10, 0}}, {"max", {10, 30}}}},
                     {"hero", {{"position", {0, 2.5}}}},
                     {"gate", {{"position", {0, 30.5}}}},
                     {"walls", eng::Json::array({{{"center", {-10.5, 15}}, {"size", {1, 3, 32}}},
                                                 {{"center", {10.5, 15}}, {"size", {1, 3, 32}}},
                                                 {{"center", {0, -0.5}}, {"size", {20, 3, 1}}}})},
                     {"enemies", std::move(enemies)}};
}

inline eng::Json Placed(const std::string& kind, float x, float z) {
    return {{"kind", kind}, {"position", {x, z}}};
}

inline eng::Json Walker(float x, float z) {
    return Placed("walker", x, z);
}

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "drovask-level-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir_ = tmpl;
        AppOptions o;
        o.dataDir = dataDir_;
        o.seed = 7;
        o.headless = true;
        o.logToStderr = false;
        app_ = std::make_unique<App>(o);
        ASSERT_EQ(app_->Init(), kExitOk) << app_->lastError();
        eng::Log::SetStderrLevel("off");
        app_->StartGame();
        Bot::enabled = false;
        eng::Input::SetBotStick(std::nullopt);
    }
    void TearDown() override {
        Bot::enabled = false;
        eng::Input::SetBotStick(std::nullopt);
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// The player and the director's statics the started game changes, put back after the test.
    GlobalStateGuard globals;

    App& app() { return *app_; }
    eng::Engine& engine() { return app_->engine(); }
    eng::Scene& scene() { return engine().scene(); }
    SceneDirector& director() { return *SceneDirector::Instance; }
    PlayerControls& hero() { return *director().playerControls; }

    /// Builds the document as level c1_1 and enters it; the director exists once this returns.
    void Enter(const eng::Json& doc) {
        LevelData level = LevelData::Parse(doc, "test level", EnemyKinds::Default());
        engine().RegisterScene(level.name, [level](eng::Scene& s) { BuildLevelScene(s, level); });
        bool built = false;
        eng::Subscription sub(engine().sceneLoaded, [&](const std::string& n) { built |= n == level.name; });
        SceneDirector::PlayCampaign(0, "normal", level.name);
        ASSERT_TRUE(engine().RunUntil([&] { return built && SceneDirector::Instance; }, 1.0));
        engine().Frame(1.0 / 60);  // every component has started
    }
    void Run(double seconds) { engine().Run(seconds); }

    /// The zombie of the i-th enemy of the level file.
    ZombieMeele& Zombie(size_t i) {
        auto zombies = scene().FindObjectsOfType<ZombieMeele>(true);
        EXPECT_LT(i, zombies.size());
        return *zombies.at(i);
    }
    Enemy& EnemyOf(ZombieMeele& z) { return *z.GetComponent<Enemy>(); }
    /// A component of the i-th zombie (its attacker, its brain as a derived class).
    template <class T>
    T& On(size_t i) {
        T* c = Zombie(i).GetComponent<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    /// The live objects of the scene that carry T.
    template <class T>
    std::vector<T*> All() {
        return scene().FindObjectsOfType<T>();
    }
    /// A hero that stands still, never dodges and takes every hit (tests count the damage).
    void HoldHero() {
        hero().dodge = 0;
        hero().preventStarterDeathInThisLvl = false;
        hero().joystickActive = false;
    }

private:
    std::string dataDir_;
    std::unique_ptr<App> app_;
};

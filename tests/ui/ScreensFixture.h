#pragma once
// A level built in code with the battle screens attached: a floor, a gate that counts its openings, a
// few inert enemies far from the hero, the hero, the battle canvas and the director. Scripted ads
// (loaded at once), analytics in memory, a new player with fixed stats and a fixed seed. The main
// menu is a registered empty scene that counts its loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalStateGuard.h"
#include "UiProbe.h"
#include "battle/BattleHud.h"
#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/GateController.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "persistence/PlayerPrefsSafe.h"
#include "progression/PlayerStats.h"
#include "services/AdsProvider.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/GameAdsManager.h"
#include "services/ScriptedAdsProvider.h"
#include "services/Services.h"
#include "ui/ScreensSettings.h"
#include "ui/battle/BattleCanvas.h"
#include "ui/battle/BattleScreens.h"
#include "ui/menu/SimpleMessagePopup.h"

class ScreensGate : public GateController {
public:
    int opened = 0;
    void OpenGate() override { ++opened; }
};

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr const char* kKeys[] = {"not_finished_campaign_chapter_level",
                                            "not_finished_campaign_level_level",
                                            "not_finished_campaign_lives_left", "not_finished_campaign_hp"};

    void SetUp() override {
        eng::Random::Seed(11);
        Config::showInterstitialAds = 0;
        Config::preventStarterDeathTimes = 0;
        PlayerStats::ResetState();
        PlayerStats::health = 200;
        PlayerStats::dps = 48;
        PlayerStats::isTutorialFinished = true;
        SceneDirector::ResetStatic();
        SceneDirector::Instance.Reset();
        // No start-of-level offer unless a test asks for one.
        SceneDirector::canShowPromo = false;
        ScreensSettings::Current() = ScreensSettings{};
        for (const char* k : kKeys) PlayerPrefsSafe::DeleteKey(k);

        ItemDatabase::Create(engine.scene());
        Services::Reset();
        Services::SetAds(std::make_unique<ScriptedAdsProvider>());
        eng::GameObject& a = engine.scene().CreateObject("Analytics");
        engine.scene().DontDestroyOnLoad(a);
        a.SetActive(false);
        AnalyticsController::Instance = &a.AddComponent<AnalyticsController>();
        AnalyticsController::Instance->analyticsLoaded = true;
        Services::analytics().SetAnalyticsCollectionEnabled(true);
        eng::GameObject& ads = engine.scene().CreateObject("Ads");
        engine.scene().DontDestroyOnLoad(ads);
        ads.AddComponent<GameAdsManager>();
        engine.Run(0.1);
        if (withMenu) engine.RegisterScene("MainMenu", [this](eng::Scene&) { ++menuLoads; });
    }
    void TearDown() override {
        AnalyticsController::Instance = nullptr;
        Services::Reset();
        eng::Time::setTimeScale(1);
    }

    /// Registers `name` as a small level with `enemies` inert enemies.
    void Register(const std::string& name, int enemies = 2) {
        engine.RegisterScene(name, [this, enemies](eng::Scene& s) { Build(s, enemies); });
    }
    /// Registers and loads at once, and runs the level's first frame. The hero never dodges, so a hit
    /// lands.
    SceneDirector& Load(const std::string& name, int enemies = 2) {
        Register(name, enemies);
        engine.LoadSceneNow(name);
        engine.Run(1.0 / 60);
        hero().dodge = 0;
        return director();
    }
    SceneDirector& director() { return *SceneDirector::Instance; }
    /// The results popup of a won level.
    void ShowWonResults() {
        director().levelFinished = true;
        director().ShowGameResultsPopup();
    }
    PlayerControls& hero() { return *director().playerControls; }
    void KillAll() {
        for (const eng::Ref<Enemy>& e : *director().enemiesList)
            if (e && e->health > 0) e->hit(e->health, false, true, false);
    }
    void Run(double seconds) { engine.Run(seconds); }
    AdsProvider& ads() { return Services::ads(); }

    /// The newest live component of type T in the scene, or null.
    template <class T>
    T* Find() {
        std::vector<T*> all = engine.scene().FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.back();
    }
    /// A widget of the screens by name path.
    eng::GameObject* Widget(const std::string& path) { return probe::Widget(path); }
    bool Visible(const std::string& path) { return probe::Visible(path); }
    std::string TextOf(const std::string& path) { return probe::TextOf(path); }
    /// Taps a button as the player would: only a visible, reacting, uncovered button takes it.
    bool Tap(const std::string& path) { return probe::Tap(probe::Widget(path)); }
    /// Floating messages on the battle canvas, newest last.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        eng::GameObject* hud = engine.scene().Find("MenuCanvas");
        if (!hud) return out;
        for (eng::Transform* ch : hud->transform().children())
            if (auto* m = ch->gameObject().GetComponent<SimpleMessagePopup>()) out.push_back(m->text);
        return out;
    }
    int Logged(const std::string& event) const {
        int n = 0;
        for (const AnalyticsRecord& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
            if (r.event == event && !r.social) ++n;
        return n;
    }

    /// Before the engine: what the test changes is put back after the engine has gone.
    GlobalStateGuard globals;
    eng::Engine engine;
    int menuLoads = 0;
    /// A derived fixture clears it before SetUp for a build without the menu scene.
    bool withMenu = true;

private:
    void Build(eng::Scene& s, int enemies) {
        eng::GameObject& floor = s.CreateObject("Floor");
        floor.tag = "Floor";
        floor.transform().setPosition({0, -0.5f, 0});
        floor.AddComponent<eng::BoxCollider>(eng::Vec3{80, 1, 80});
        eng::GameObject& g = s.CreateObject("Gate");
        g.transform().setPosition({0, 1, 30});
        g.AddComponent<ScreensGate>();
        for (int i = 0; i < enemies; ++i) {
            eng::GameObject& e = s.CreateObject("Zombie" + std::to_string(i));
            e.tag = "Enemy";
            e.transform().setPosition({static_cast<float>(i * 3), 0, 25});
            e.AddComponent<eng::CircleCollider>(0.5f, 2.f).setCenter({0, 1, 0});
            e.AddComponent<Enemy>().maxHealth = 100;
        }
        BattleTemplates::CreateHero(s, {0, 0, 0});
        CreateBattleCanvas(s);
        BattleTemplates::CreateSceneDirector(s);
        AttachBattleScreens(s);
    }
};

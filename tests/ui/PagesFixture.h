#pragma once
// The menu's pages on a small canvas of their own: a 1080 x 1920 canvas with the menu canvas and its
// message helper, a page created under it, the catalogue, a store in memory, scripted ads (loaded at
// once), analytics in memory and a player with the starting hero and skills. Time runs through Run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalStateGuard.h"
#include "UiProbe.h"
#include "data/ItemDatabase.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/GameAdsManager.h"
#include "services/ScriptedAdsProvider.h"
#include "services/Services.h"
#include "ui/ScreensSettings.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/ShopPopupBlack.h"
#include "ui/menu/SimpleMessagePopup.h"

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        spdlog::set_level(spdlog::level::warn);  // every save logs its record
        eng::Random::Seed(7);
        eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 9, 10, 0, 0));
        store_ = std::make_unique<eng::Storage>(":memory:");
        eng::Storage::SetInstance(store_.get());
        PlayerStats::ResetState();
        PlayerStats::isTutorialFinished = true;
        DailyRewards::ResetState();
        ScreensSettings::Current() = ScreensSettings{};
        engine.RegisterScene("Pages", [this](eng::Scene& s) { BuildCanvas(s); });
        engine.LoadSceneNow("Pages");
        ItemDatabase::Create(engine.scene());
        PlayerStats::InitHeroesList(0, {0});
        PlayerStats::InitSkillsList({});
        PlayerStats::CalculateStats();
        PlayerProgress::modelReady = true;

        Services::Reset();
        Services::SetAds(std::make_unique<ScriptedAdsProvider>());
        eng::GameObject& a = engine.scene().CreateObject("Analytics");
        a.SetActive(false);
        AnalyticsController::Instance = &a.AddComponent<AnalyticsController>();
        AnalyticsController::Instance->analyticsLoaded = true;
        Services::analytics().SetAnalyticsCollectionEnabled(true);
        engine.scene().CreateObject("Ads").AddComponent<GameAdsManager>();
        Run(0.1);
    }
    void TearDown() override {
        AnalyticsController::Instance = nullptr;
        PlayerProgress::modelReady = false;
        DailyRewards::ResetState();
        Services::Reset();
        eng::Storage::SetInstance(nullptr);
        eng::Clock::UseSystem();
        eng::Time::setTimeScale(1);
        spdlog::set_level(spdlog::level::info);
    }

    /// A page (or popup) template built under the canvas; the test hands it the menu canvas.
    eng::GameObject& Mount(const eng::Template& t) { return eng::Instantiate(t, &canvas->transform()); }
    void Run(double seconds) { engine.Run(seconds); }

    /// The newest live component of type T, or null.
    template <class T>
    T* Find() {
        std::vector<T*> all = engine.scene().FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.back();
    }
    eng::GameObject* Widget(const std::string& path) { return probe::Widget(path); }
    bool Visible(const std::string& path) { return probe::Visible(path); }
    std::string TextOf(const std::string& path) { return probe::TextOf(path); }
    /// Taps a widget, scrolled into view first when it sits in a page's scroll.
    bool Tap(eng::GameObject* w) {
        if (w)
            if (auto* scroll = w->GetComponentInParent<PageScroll>()) {
                eng::UiSystem::Current()->Layout();
                scroll->ScrollIntoView(*w->GetComponent<eng::RectTransform>());
            }
        return probe::Tap(w);
    }
    bool Tap(const std::string& path) { return Tap(Widget(path)); }
    /// Floating messages on the canvas, newest last.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (SimpleMessagePopup* m : engine.scene().FindObjectsOfType<SimpleMessagePopup>())
            out.push_back(m->text);
        return out;
    }
    std::string LastMessage() {
        std::vector<std::string> m = Messages();
        return m.empty() ? "" : m.back();
    }
    int Logged(const std::string& event, const std::string& param = "", const std::string& value = "") const {
        int n = 0;
        for (const AnalyticsRecord& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
            if (r.event == event && !r.social && (param.empty() || HasParam(r, param, value))) ++n;
        return n;
    }
    static bool HasParam(const AnalyticsRecord& r, const std::string& name, const std::string& value) {
        for (const AnalyticsParameter& p : r.params)
            if (p.name == name) {
                if (const auto* s = std::get_if<std::string>(&p.value)) return *s == value;
                if (const auto* i = std::get_if<std::int64_t>(&p.value)) return std::to_string(*i) == value;
            }
        return false;
    }
    /// The gold of the stored save record, or -1 without one.
    static int SavedGold() {
        const std::string v = CloudSaveStore::Get();
        if (!CloudSaveStore::IsSavedProgress(v)) return -1;
        return PlayerProgress::DecodeAndValidate(v).gold;
    }
    AdsProvider& ads() { return Services::ads(); }
    ItemDatabase& db() { return *ItemDatabase::Instance; }
    /// An item of the catalogue's first template of a child type, added to the inventory.
    ItemPtr Give(const std::string& childType, int lvl = 5, const std::string& grade = "green") {
        InvItemRef t;
        for (const InvItemRef& e : db().allItems)
            if (e->type == childType) {
                t = e;
                break;
            }
        if (!t) t = childType == "parts" ? db().GetPartsItem() : nullptr;
        auto item = std::make_shared<Item>();
        item->itemDbRef = t;
        item->itemLvl = lvl;
        item->grade = grade;
        item->isNew = false;
        PlayerStats::inventory.push_back(item);
        return item;
    }

    /// Before the engine: the player the test changes is put back after the engine has gone.
    GlobalStateGuard globals;
    eng::Engine engine;
    eng::GameObject* canvas = nullptr;
    MainMenuCanvas* mmc = nullptr;

private:
    void BuildCanvas(eng::Scene& s) {
        eng::GameObject& root = s.CreateObject("MainMenuCanvas");
        root.AddComponent<eng::RectTransform>();
        auto& c = root.AddComponent<eng::Canvas>();
        c.referenceResolution = {1080, 1920};
        auto& helper = root.AddComponent<CanvasHelper>();
        helper.simpleMessage = eng::Template("SimpleMessage", [](eng::GameObject& go) {
            go.AddComponent<eng::RectTransform>().sizeDelta = {900, 120};
            auto& t = go.AddComponent<eng::Text>();
            go.AddComponent<SimpleMessagePopup>().textToChange = &t;
        });
        helper.getCoinsCoinsAnimationEl =
            eng::Template("Fly", [](eng::GameObject& go) { go.AddComponent<eng::RectTransform>(); });
        helper.getCoinsCrystalsAnimationEl = helper.getPartsGreenAnimationEl =
            helper.getPartsGrayAnimationEl = helper.getCoinsCoinsAnimationEl;
        mmc = &root.AddComponent<MainMenuCanvas>();
        mmc->blackBg = ShopPopupBlack::MakeTemplate();
        mmc->openCasePopup = OpenCase::MakeTemplate();
        mmc->getPremiumPopup = GetPremPopup::MakeTemplate();
        canvas = &root;
    }
    std::unique_ptr<eng::Storage> store_;
};

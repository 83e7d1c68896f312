// Every battle popup and the settings screens lie inside the window at each size the pictures are drawn
// at: portrait, tablet, landscape and a short window (the pause popup was cut off at 700 x 480), and with
// the interface made larger.
#include "ScreensFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "ui/battle/PopUpPause.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/settings/ControlsScreen.h"
#include "ui/settings/QuitConfirm.h"
#include "ui/settings/SettingsScreen.h"

namespace {

struct Size {
    int w, h;
    float uiScale;
};

class PopupsFit : public ScreensFixture {
protected:
    void TearDown() override {
        eng::Canvas::uiScale = 1;
        eng::Screen::SetSize(1080, 1920);
        ScreensFixture::TearDown();
    }
    eng::Transform& Hud() { return engine.scene().Find("MenuCanvas")->transform(); }
    // The popup opened last on the battle canvas (its newest child that is not a backdrop).
    eng::GameObject* Top() {
        const auto& children = Hud().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            eng::GameObject& go = (*it)->gameObject();
            if (go.activeSelf() && go.name != "Black" && !go.destroyed()) return &go;
        }
        return nullptr;
    }
    // Every active rectangle with a button in the popup, and the popup itself, inside the window.
    void ExpectInside(eng::GameObject& popup, const std::string& what) {
        const float w = static_cast<float>(eng::Screen::width()),
                    h = static_cast<float>(eng::Screen::height());
        auto inside = [&](eng::GameObject& go) {
            const eng::Rect r = go.GetComponent<eng::RectTransform>()->ScreenRect();
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= w + 1 && r.y + r.height <= h + 1)
                << what << ": " << go.name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                << " in " << w << "x" << h;
        };
        inside(popup);
        for (eng::Button* b : popup.GetComponentsInChildren<eng::Button>())
            if (b->gameObject().activeInHierarchy()) inside(b->gameObject());
    }
};

}  // namespace

TEST_F(PopupsFit, EveryPopupLiesInsideTheWindowAtEverySize) {
    const Size sizes[] = {{540, 960, 1}, {1536, 2048, 1}, {1280, 720, 1}, {700, 480, 1}, {1280, 720, 1.5f}};
    using Open = std::function<void()>;
    const std::vector<std::pair<std::string, Open>> popups = {
        {"pause", [this] { director().PauseGame(); }},
        {"leave",
         [this] {
             director().PauseGame();
             Run(0.6);
             Find<PopUpPause>()->BackMainMenuAYouSurePopup();
         }},
        {"results", [this] { ShowWonResults(); }},
        {"death", [this] { director().ShowDeadPopup(); }},
        {"wheel", [this] { director().StartFortuneWheel(); }},
        {"premium", [this] { director().ShowGetPremiumPopup("test"); }},
        {"crystals", [this] { Find<CanvasPopupHelper>()->OpenGetCrystalsPopup(); }},
        {"weapon offer", [this] { Find<CanvasPopupHelper>()->OpenSpecialPromoPopup(); }},
        {"heal kits", [this] { eng::Instantiate(director().healKitPromoPopup, &Hud()); }},
        {"settings", [this] { SettingsScreen::Open(Hud()); }},
        {"settings keys",
         [this] { SettingsScreen::Open(Hud()).GetComponent<SettingsScreen>()->ShowPage("keys"); }},
        {"controls", [this] { ControlsScreen::Open(Hud()); }},
        {"quit", [this] { QuitConfirm::Open(Hud()); }},
    };
    for (const Size& s : sizes) {
        eng::Screen::SetSize(s.w, s.h);
        eng::Canvas::uiScale = s.uiScale;
        for (const auto& [name, open] : popups) {
            const std::string what = name + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                     (s.uiScale != 1 ? " (interface x1.5)" : "");
            Load("c1_2");
            open();
            Run(1.0);
            eng::UiSystem::Current()->Layout();
            eng::GameObject* popup = Top();
            ASSERT_NE(popup, nullptr) << what;
            ExpectInside(*popup, what);
        }
    }
}

// The fight's counters, the pause button and the level column keep clear of each other at every size (the
// heal kit lay over the pause button in a landscape window), and the band they make at the top stays a
// modest share of the window's height.
TEST_F(PopupsFit, TheHudsPartsKeepApartInAShallowBandAtEverySize) {
    const char* parts[] = {"PauseButton",       "HealKitsIcon",      "HealKitsText",         "CoinsIcon",
                           "CoinsText",         "CrystalsIcon",      "CrystalsText",         "ChapterText",
                           "LevelProgressText", "CampaignStageText", "AdventuresTimerSlider"};
    const Size sizes[] = {{540, 960, 1}, {1536, 2048, 1}, {1280, 720, 1}, {700, 480, 1}, {1920, 1080, 1}};
    for (const Size& s : sizes) {
        eng::Screen::SetSize(s.w, s.h);
        Load("c1_2");
        Run(0.1);
        eng::UiSystem::Current()->Layout();
        std::vector<std::pair<std::string, eng::Rect>> rects;
        float lowest = static_cast<float>(s.h);
        for (const char* part : parts) {
            eng::GameObject* go = Widget(std::string("MenuCanvas/") + part);
            ASSERT_NE(go, nullptr) << part;
            const eng::Rect r = go->GetComponent<eng::RectTransform>()->ScreenRect();
            lowest = std::min(lowest, r.y);
            rects.emplace_back(part, r);
        }
        const std::string at = " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
        // The pause button and the heal kit against every other part (the texts' boxes run wider than
        // their words, so the texts are not held apart from each other).
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].first == "HealKitsIcon" && rects[j].first == "HealKitsText") continue;
                const eng::Rect &a = rects[i].second, &b = rects[j].second;
                const bool apart = a.x + a.width <= b.x + 1 || b.x + b.width <= a.x + 1 ||
                                   a.y + a.height <= b.y + 1 || b.y + b.height <= a.y + 1;
                EXPECT_TRUE(apart) << rects[i].first << " over " << rects[j].first << at;
            }
        EXPECT_LE(static_cast<float>(s.h) - lowest, 0.13f * static_cast<float>(s.h))
            << "the HUD's band" << at;
    }
}

// Back over the fight's cards and popups. The ad card in every window shape: the card, its countdown and
// its close button lie inside the window (a landscape window scaled it by its width, so the close button
// sat above the top edge), and back closes it once it may be closed. The level-end popups: back does what
// the hint bar offers.
#include <functional>

#include "ScreensFixture.h"
#include "desktop/FocusNavigator.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

class BackKeys : public ScreensFixture {
protected:
    void TearDown() override {
        eng::Screen::SetSize(1080, 1920);
        ScreensFixture::TearDown();
    }
    const eng::UiSystem& ui() { return *eng::UiSystem::Current(); }
    void Back() {
        nav.Handle(ui(), eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, eng::Key::Escape));
        Run(1.0 / 60);
        nav.Update(ui());
    }
    bool CardUp() { return engine.scene().Find("HouseAdCanvas") != nullptr; }
    void ExpectInside(const char* path, const std::string& what) {
        eng::GameObject* go = engine.scene().Find(std::string("HouseAdCanvas/Backdrop/Panel") + path);
        ASSERT_NE(go, nullptr) << what << path;
        const eng::Rect r = go->GetComponent<eng::RectTransform>()->ScreenRect();
        const float w = static_cast<float>(eng::Screen::width()),
                    h = static_cast<float>(eng::Screen::height());
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= w + 1 && r.y + r.height <= h + 1)
            << what << path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    FocusNavigator nav;
};

TEST_F(BackKeys, TheCardFitsEveryWindowAndBackClosesItOnceItMay) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1536, 2048}, {1280, 720}, {700, 480}, {1920, 600}};
    for (auto [w, h] : sizes) {
        for (bool rewarded : {false, true}) {
            const std::string what = std::string(rewarded ? "rewarded" : "interstitial") + " at " +
                                     std::to_string(w) + "x" + std::to_string(h) + ": ";
            eng::Screen::SetSize(w, h);
            Load("c1_2");
            GameAdsManager& ads = *GameAdsManager::Instance;
            Run(1);
            if (rewarded)
                ASSERT_TRUE(ads.ShowRewarded()) << what;
            else
                ads.ShowInterstitial();
            Run(0.5);
            ASSERT_TRUE(CardUp()) << what;
            eng::UiSystem::Current()->Layout();
            for (const char* part : {"", "/CloseButton", "/Countdown", "/Title"}) ExpectInside(part, what);
            if (!rewarded) {
                Back();
                EXPECT_TRUE(CardUp()) << what << "closed before its delay";
                Run(3);
            }
            Back();
            EXPECT_FALSE(CardUp()) << what << "back left the card up";
        }
    }
}

}  // namespace

namespace {

// Esc on the level-end popups does what the hint bar says: the bar offers Back exactly where Back does
// something.
TEST_F(BackKeys, TheHintBarOffersBackOnTheLevelEndPopupsOnlyWhereItWorks) {
    const std::vector<std::pair<std::string, std::function<void()>>> popups = {
        {"results, won", [this] { ShowWonResults(); }},
        {"results, lost", [this] { director().ShowGameResultsPopup(); }},
        {"death", [this] { director().ShowDeadPopup(); }},
        {"pause", [this] { director().PauseGame(); }},
    };
    for (const auto& [name, open] : popups) {
        Load("c1_2");
        open();
        Run(1.0);
        nav.Update(ui());
        const bool offered = nav.CanGoBack(ui());
        EXPECT_EQ(nav.Back(ui()), offered) << name;
    }
}

}  // namespace

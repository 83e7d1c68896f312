#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "desktop/FocusNavigator.h"
#include "desktop/Overlay.h"
#include "engine/console/Console.h"
#include "engine/input/FloatingJoystick.h"

namespace {

// A menu of three buttons in a column (one more below them switched off), and optionally a popup over it
// behind a backdrop, or a battle HUD with a joystick over the lower half and a pause button.
class FocusScreen {
public:
    enum class Kind { Menu, MenuWithPopup, Battle };
    explicit FocusScreen(Kind kind) {
        eng::Screen::SetSize(540, 960);
        f.engine->RegisterScene("S", [this, kind](eng::Scene& s) {
            f.canvas = &s.CreateObject("MenuCanvas");
            f.canvas->AddComponent<eng::Canvas>();
            if (kind == Kind::Battle) {
                auto& stick = f.Widget("Floating Joystick", *f.canvas);
                auto& rt = stick.AddComponent<eng::RectTransform>();
                rt.anchorMin = {0, 0};
                rt.anchorMax = {1, 0.5f};
                rt.setOffsetMin({0, 0});
                rt.setOffsetMax({0, 0});
                stick.AddComponent<eng::FloatingJoystick>();
                AddButton("PauseButton", *f.canvas, {0, 800});
            }
            AddButton("PlayButton", *f.canvas, {0, 300});
            AddButton("ShopButton", *f.canvas, {0, 100});
            AddButton("SettingsButton", *f.canvas, {0, -100});
            AddButton("Disabled", *f.canvas, {0, -300}).interactable = false;
            if (kind == Kind::MenuWithPopup) {
                auto& back = f.Widget("Backdrop", *f.canvas);
                back.AddComponent<eng::RectTransform>().Stretch();
                f.AddImage(back, "", {0, 0, 0, 0.5f});
                auto& popup = f.Widget("Popup", *f.canvas);
                UiFixture::Place(popup, {0.5f, 0.5f}, {0, 0}, {800, 600});
                f.AddImage(popup, "ui/panel", eng::Color::White());
                AddButton("NoThanksButton", popup, {-200, -150});
                AddButton("OkButton", popup, {200, -150});
            }
        });
        f.engine->LoadSceneNow("S");
        f.engine->Frame(1.0 / 60);
    }
    eng::Button& AddButton(const std::string& name, eng::GameObject& parent, eng::Vec2 pos) {
        auto& go = f.Widget(name, parent);
        UiFixture::Place(go, {0.5f, 0.5f}, pos, {300, 120});
        f.AddImage(go, "ui/button", eng::Color::White());
        auto& b = go.AddComponent<eng::Button>();
        subs.emplace_back(b.onClick, [this, name] { ++clicks[name]; });
        return b;
    }
    const eng::UiSystem& ui() { return *eng::UiSystem::Current(); }
    std::string Focused() { return nav.focused() ? nav.focused()->gameObject().name : ""; }

    UiFixture f;
    FocusNavigator nav;
    std::map<std::string, int> clicks;
    std::vector<eng::Subscription> subs;
};

std::vector<std::string> Names(const std::vector<eng::Selectable*>& v) {
    std::vector<std::string> out;
    for (auto* s : v) out.push_back(s->gameObject().name);
    return out;
}

using Kind = FocusScreen::Kind;
using Move = FocusNavigator::Move;

}  // namespace

TEST(Focus, OnlyWhatThePlayerCanReachIsInTheRound) {
    FocusScreen menu(Kind::Menu);
    EXPECT_EQ(Names(menu.nav.Reachable(menu.ui())),
              (std::vector<std::string>{"PlayButton", "ShopButton", "SettingsButton"}));
    FocusScreen popup(Kind::MenuWithPopup);
    EXPECT_EQ(Names(popup.nav.Reachable(popup.ui())),
              (std::vector<std::string>{"NoThanksButton", "OkButton"}));
}

TEST(Focus, ArrowsMoveTheFocusAndConfirmPressesIt) {
    FocusScreen s(Kind::Menu);
    EXPECT_FALSE(s.nav.Confirm(s.ui()));  // the first key only shows where the focus is
    EXPECT_EQ(s.Focused(), "PlayButton");
    s.nav.Navigate(s.ui(), Move::Down);
    EXPECT_EQ(s.Focused(), "ShopButton");
    s.nav.Navigate(s.ui(), Move::Down);
    s.nav.Navigate(s.ui(), Move::Down);  // nothing further down that can be used
    EXPECT_EQ(s.Focused(), "SettingsButton");
    s.nav.Navigate(s.ui(), Move::Next);  // Tab goes round
    EXPECT_EQ(s.Focused(), "PlayButton");
    s.nav.Navigate(s.ui(), Move::Previous);
    EXPECT_EQ(s.Focused(), "SettingsButton");
    EXPECT_TRUE(s.nav.Confirm(s.ui()));
    EXPECT_EQ(s.clicks["SettingsButton"], 1);
    EXPECT_EQ(s.nav.presses, 1);
}

TEST(Focus, APopupTakesTheFocusAndBackClosesIt) {
    FocusScreen s(Kind::MenuWithPopup);
    s.nav.Navigate(s.ui(), Move::Down);
    EXPECT_EQ(s.Focused(), "OkButton");  // a confirming button is where the focus starts
    s.nav.Navigate(s.ui(), Move::Left);
    EXPECT_EQ(s.Focused(), "NoThanksButton");
    EXPECT_TRUE(s.nav.Back(s.ui()));
    EXPECT_EQ(s.clicks["NoThanksButton"], 1);
    EXPECT_EQ(s.clicks["OkButton"], 0);
    // The popup goes: the focus falls back to the menu under it.
    s.f.Find("MenuCanvas/Popup").SetActive(false);
    s.f.Find("MenuCanvas/Backdrop").SetActive(false);
    s.nav.Update(s.ui());
    EXPECT_EQ(s.Focused(), "PlayButton");
    EXPECT_FALSE(s.nav.Back(s.ui()));  // the menu itself has no back button
}

TEST(Focus, InTheFightTheArrowsSteerAndBackPauses) {
    FocusScreen s(Kind::Battle);
    EXPECT_TRUE(s.nav.JoystickInPlay(s.ui()));
    EXPECT_TRUE(s.nav.Back(s.ui()));
    EXPECT_EQ(s.clicks["PauseButton"], 1);
    // A popup over the joystick gives the arrows back to the menu.
    FocusScreen popup(Kind::MenuWithPopup);
    EXPECT_FALSE(popup.nav.JoystickInPlay(popup.ui()));
}

TEST(Focus, ButtonNamesMatchTheirRole) {
    const std::vector<std::string> back = {"back", "close", "no"};
    struct Case {
        const char* name;
        bool matches;
    };
    for (Case c :
         {Case{"noButton", true}, Case{"BtnClose", true}, Case{"Close Button", true}, Case{"back", true},
          Case{"notification", false}, Case{"button", false}, Case{"closed_chest", false}})
        EXPECT_EQ(FocusNavigator::NameMatches(c.name, back), c.matches) << c.name;
}

// The console in the window runs what is typed and keeps the answers, errors included, one line each.
TEST(ConsoleInTheWindow, RunsLinesAndKeepsTheirAnswers) {
    eng::Engine engine;
    eng::Console console;
    console.Static("Demo").Op("Twice", [](int x) { return 2 * x; });
    ConsoleOverlay overlay(console);
    EXPECT_EQ(overlay.Submit("Demo.Twice 21"), "42");
    EXPECT_EQ(overlay.Submit("nonsense").rfind("error: ", 0), 0u);
    ASSERT_EQ(overlay.lines().size(), 4u);
    EXPECT_EQ(overlay.lines()[0], "> Demo.Twice 21");
    EXPECT_EQ(overlay.lines()[1], "42");
    EXPECT_EQ(overlay.Submit(""), "");  // a blank line answers nothing
    EXPECT_EQ(overlay.lines().size(), 5u);
}

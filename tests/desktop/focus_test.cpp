#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "UiFixture.h"
#include "desktop/FocusNavigator.h"
#include "desktop/Overlay.h"
#include "engine/console/Console.h"
#include "engine/console/EngineCommands.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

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
    {
        FocusScreen menu(Kind::Menu);
        EXPECT_EQ(Names(menu.nav.Reachable(menu.ui())),
                  (std::vector<std::string>{"PlayButton", "ShopButton", "SettingsButton"}));
        // A button scaling away once pressed (the wheel's Spin) takes the focus, and its prompt, with it.
        menu.nav.Navigate(menu.ui(), Move::Down);
        ASSERT_EQ(menu.Focused(), "PlayButton");
        menu.f.Find("MenuCanvas/PlayButton").transform().localScale = eng::Vec3::One() * 0.01f;
        menu.f.engine->Frame(1.0 / 60);
        menu.nav.Update(menu.ui());
        EXPECT_EQ(menu.Focused(), "ShopButton");
        EXPECT_EQ(Names(menu.nav.Reachable(menu.ui())),
                  (std::vector<std::string>{"ShopButton", "SettingsButton"}));
    }
    FocusScreen popup(Kind::MenuWithPopup);
    EXPECT_EQ(Names(popup.nav.Reachable(popup.ui())),
              (std::vector<std::string>{"NoThanksButton", "OkButton"}));
}

// A switch shows its state as two buttons in one place (the pause popup's sound): pressing one swaps it for
// the other, and the focus stays on the switch instead of going back to the screen's first button.
TEST(Focus, ASwitchSwappedForItsOtherStateKeepsTheFocus) {
    FocusScreen s(Kind::Menu);
    eng::Button& off = s.AddButton("SoundOffButton", *s.f.canvas, {0, 100});
    off.gameObject().SetActive(false);
    eng::GameObject& on = s.f.Find("MenuCanvas/ShopButton");
    s.f.engine->Frame(1.0 / 60);
    s.nav.Navigate(s.ui(), Move::Down);
    s.nav.Navigate(s.ui(), Move::Down);
    ASSERT_EQ(s.Focused(), "ShopButton");
    s.nav.Update(s.ui());
    on.SetActive(false);
    off.gameObject().SetActive(true);
    s.f.engine->Frame(1.0 / 60);
    s.nav.Update(s.ui());
    EXPECT_EQ(s.Focused(), "SoundOffButton");
    // A button that goes with nothing in its place still sends the focus back to the first one.
    off.gameObject().SetActive(false);
    s.f.engine->Frame(1.0 / 60);
    s.nav.Update(s.ui());
    EXPECT_EQ(s.Focused(), "PlayButton");
}

TEST(Focus, ArrowsMoveTheFocusAndConfirmPressesIt) {
    FocusScreen s(Kind::Menu);
    s.nav.Navigate(s.ui(), Move::Down);  // the first move only shows where the focus is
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

// After the mouse (no focus shown) the first Enter presses the screen's own answer, its first focus or its
// confirming button; a screen with neither only shows the focus, so nothing unseen is pressed.
TEST(Focus, EnterAfterTheMousePressesTheScreensOwnAnswer) {
    struct Case {
        Kind kind;
        const char* firstFocus;
        const char* renamePlay;
        const char* pressed;
    } cases[] = {
        {Kind::Menu, nullptr, nullptr, "PlayButton"},
        {Kind::MenuWithPopup, nullptr, nullptr, "OkButton"},
        {Kind::MenuWithPopup, "MenuCanvas/Popup/NoThanksButton", nullptr, "NoThanksButton"},
        {Kind::Menu, nullptr, "StatsButton", nullptr},
    };
    for (const Case& c : cases) {
        FocusScreen s(c.kind);
        if (c.firstFocus) s.f.Find(c.firstFocus).GetComponent<eng::Button>()->firstFocus = true;
        if (c.renamePlay) s.f.Find("MenuCanvas/PlayButton").name = c.renamePlay;
        const std::string want = c.pressed ? c.pressed : "";
        EXPECT_EQ(s.nav.Confirm(s.ui()), c.pressed != nullptr) << want;
        EXPECT_TRUE(s.nav.shown);
        int total = 0;
        for (const auto& [name, n] : s.clicks) total += n;
        EXPECT_EQ(total, c.pressed ? 1 : 0) << want;
        if (c.pressed) {
            EXPECT_EQ(s.clicks[c.pressed], 1);
        } else {
            EXPECT_EQ(s.Focused(), c.renamePlay);
        }
    }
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
    // With the joystick away (the level over, a popup on its way) the focus never lands on the pause
    // button over the fight's counters; Esc still presses it.
    s.f.Find("MenuCanvas/Floating Joystick").SetActive(false);
    EXPECT_FALSE(s.nav.JoystickInPlay(s.ui()));
    s.nav.Navigate(s.ui(), Move::Up);
    EXPECT_EQ(s.Focused(), "PlayButton");
    s.nav.Navigate(s.ui(), Move::Up);
    EXPECT_EQ(s.Focused(), "PlayButton");
    s.nav.Navigate(s.ui(), Move::Previous);
    EXPECT_NE(s.Focused(), "PauseButton");
    EXPECT_TRUE(s.nav.Pause(s.ui()));
    EXPECT_EQ(s.clicks["PauseButton"], 2);
    // A popup over the joystick gives the arrows back to the menu.
    FocusScreen popup(Kind::MenuWithPopup);
    EXPECT_FALSE(popup.nav.JoystickInPlay(popup.ui()));
}

// A question's safe answer takes the first focus whatever the other buttons are called (the leave
// confirmation's "Stay"), and the hints offer Back only where it does something.
TEST(Focus, TheSafeAnswerComesFirstAndBackIsOfferedWhereItWorks) {
    FocusScreen s(Kind::MenuWithPopup);
    s.f.Find("MenuCanvas/Popup/NoThanksButton").GetComponent<eng::Button>()->firstFocus = true;
    s.nav.Navigate(s.ui(), Move::Down);
    EXPECT_EQ(s.Focused(), "NoThanksButton");
    s.nav.Confirm(s.ui());
    EXPECT_EQ(s.clicks["OkButton"], 0);
    EXPECT_TRUE(s.nav.CanGoBack(s.ui()));
    FocusScreen menu(Kind::Menu);
    EXPECT_FALSE(menu.nav.CanGoBack(menu.ui()));
    EXPECT_FALSE(menu.nav.Back(menu.ui()));
    FocusScreen fight(Kind::Battle);
    EXPECT_TRUE(fight.nav.CanGoBack(fight.ui()));  // Esc pauses
}

// The menu's hint bar keeps clear of the buttons and the counters: at the bottom edge while it is free,
// else at the top, else in the free band above the bottom menu, under the row above it (a caption over the
// buttons under the band stays in view), else just below the counters; the bottom edge when nothing is free.
TEST(Focus, TheHintBarMakesWayForTheButtonsAndTheCounters) {
    const int h = 480;  // a bar of 26 pixels
    const SDL_FRect bottomMenu{0, 426, 700, 54}, counters{0, 0, 700, 60};
    struct Case {
        const char* what;
        std::vector<SDL_FRect> clear;
        float top;
    } cases[] = {
        {"nothing", {}, 454},
        {"a button mid-window", {{100, 200, 300, 60}}, 454},
        {"the bottom menu", {bottomMenu}, 0},
        {"a button over the bottom edge", {{100, 470, 200, 40}}, 0},
        {"the counters only", {counters}, 454},
        {"the bottom menu and the counters", {bottomMenu, counters}, 60},
        {"the counters a little below the top", {bottomMenu, {0, 10, 700, 60}}, 70},
        {"a row of buttons mid-page", {bottomMenu, counters, {100, 200, 300, 100}}, 300},
        {"slots on the bottom menu under a row",
         {bottomMenu, counters, {100, 380, 200, 40}, {100, 200, 300, 100}},
         300},
        {"the page from the counters down to the bottom menu",
         {bottomMenu, counters, {0, 60, 700, 366}},
         454},
        {"the page up to the counters' band", {bottomMenu, {0, 10, 700, 40}, {0, 60, 700, 366}}, 454},
    };
    for (const Case& c : cases) EXPECT_EQ(HintBarTop(c.clear, h), c.top) << c.what;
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

// help names the engine's commands and the classes, or one class's fields and operations; long answers can
// be scrolled back through.
TEST(ConsoleInTheWindow, HelpListsWhatTheConsoleKnowsAndOldLinesScroll) {
    eng::Engine engine;
    eng::Console console;
    eng::RegisterEngineCommands(console);
    console.Static("Demo").Op("Twice", [](int x) { return 2 * x; });
    ConsoleOverlay overlay(console);
    const eng::Json all = eng::Json::parse(overlay.Submit("help"));
    EXPECT_NE(std::find(all["commands"].begin(), all["commands"].end(), "run"), all["commands"].end());
    EXPECT_NE(std::find(all["commands"].begin(), all["commands"].end(), "help"), all["commands"].end());
    EXPECT_EQ(all["classes"], eng::Json::parse(R"(["Demo"])"));
    EXPECT_EQ(eng::Json::parse(overlay.Submit("help Demo"))["operations"], eng::Json::parse(R"(["Twice"])"));
    EXPECT_EQ(overlay.Submit("help Nobody").rfind("error: ", 0), 0u);
    for (int i = 0; i < 20; ++i) overlay.Submit("Demo.Twice " + std::to_string(i));
    overlay.Scroll(5);
    EXPECT_EQ(overlay.scrolled(), 5u);
    overlay.Scroll(-100);
    EXPECT_EQ(overlay.scrolled(), 0u);
    overlay.Scroll(1000);
    EXPECT_EQ(overlay.scrolled(), overlay.lines().size() - 1);
    overlay.Submit("time");  // a new line brings the view back to the newest
    EXPECT_EQ(overlay.scrolled(), 0u);
}

namespace {

// A scroll view 400 units high holding a column of twelve 120-unit buttons, and a button under it.
struct ScrollList {
    ScrollList() {
        eng::Screen::SetSize(540, 960);
        f.engine->RegisterScene("L", [this](eng::Scene& s) {
            f.canvas = &s.CreateObject("MenuCanvas");
            f.canvas->AddComponent<eng::Canvas>();
            auto& view = f.Widget("View", *f.canvas);
            UiFixture::Place(view, {0.5f, 0.5f}, {0, 200}, {600, 400});
            f.AddImage(view, "", eng::Color::Clear());
            view.AddComponent<eng::RectMask>();
            auto& content = f.Widget("Content", view);
            auto& crt = content.AddComponent<eng::RectTransform>();
            crt.SetAnchor({0.5f, 1}, {0.5f, 1});
            crt.sizeDelta = {600, 12 * 130};
            scroll = &view.AddComponent<eng::ScrollRect>();
            scroll->content = &crt;
            for (int i = 0; i < 12; ++i) {
                auto& b = f.Widget("Row" + std::to_string(i), content);
                auto& rt = b.AddComponent<eng::RectTransform>();
                rt.SetAnchor({0.5f, 1}, {0.5f, 1});
                rt.sizeDelta = {500, 120};
                rt.setAnchoredPosition({0, -130.f * static_cast<float>(i)});
                f.AddImage(b, "ui/button", eng::Color::White());
                b.AddComponent<eng::Button>();
            }
            auto& below = f.Widget("BelowButton", *f.canvas);
            UiFixture::Place(below, {0.5f, 0.5f}, {0, -300}, {300, 120});
            f.AddImage(below, "ui/button", eng::Color::White());
            below.AddComponent<eng::Button>();
        });
        f.engine->LoadSceneNow("L");
        f.engine->Frame(1.0 / 60);
    }
    bool InView(const std::string& name) {
        eng::UiSystem::Current()->Layout();
        eng::Rect v = f.Find("MenuCanvas/View").GetComponent<eng::RectTransform>()->ScreenRect();
        eng::Rect r =
            f.Find("MenuCanvas/View/Content/" + name).GetComponent<eng::RectTransform>()->ScreenRect();
        return r.y >= v.y - 0.5f && r.y + r.height <= v.y + v.height + 0.5f;
    }
    UiFixture f;
    FocusNavigator nav;
    eng::ScrollRect* scroll = nullptr;
};

}  // namespace

TEST(Focus, TheFocusWalksIntoARowScrolledAwayAndTheViewFollows) {
    ScrollList s;
    const eng::UiSystem& ui = *eng::UiSystem::Current();
    EXPECT_FALSE(s.InView("Row8"));
    auto reach = Names(s.nav.Reachable(ui));
    EXPECT_EQ(std::find(reach.begin(), reach.end(), "Row11"), reach.end())
        << "a row out of view is not in sight, yet the focus walks into it";
    s.nav.Navigate(ui, Move::Down);  // shows the focus on the first row
    for (int i = 1; i < 12; ++i) {
        s.nav.Navigate(ui, Move::Down);
        ASSERT_EQ(s.nav.focused()->gameObject().name, "Row" + std::to_string(i));
        EXPECT_TRUE(s.InView("Row" + std::to_string(i))) << i;
    }
    EXPECT_FALSE(s.InView("Row0"));
    s.nav.Navigate(ui, Move::Down);
    EXPECT_EQ(s.nav.focused()->gameObject().name, "BelowButton");
    s.nav.Navigate(ui, Move::Up);
    EXPECT_EQ(s.nav.focused()->gameObject().name, "Row11");
    // Tab round to the first row scrolls back to the top.
    s.nav.Navigate(ui, Move::Next);
    s.nav.Navigate(ui, Move::Next);
    EXPECT_EQ(s.nav.focused()->gameObject().name, "Row0");
    EXPECT_TRUE(s.InView("Row0"));
}

TEST(Focus, TheWheelScrollsTheViewUnderThePointerOnly) {
    ScrollList s;
    eng::UiSystem& ui = *eng::UiSystem::Current();
    ui.Layout();
    const eng::Vec2 overView =
        s.f.Find("MenuCanvas/View").GetComponent<eng::RectTransform>()->ScreenRect().center();
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    EXPECT_TRUE(ui.Wheel(overView, -1));  // a notch towards the player: further down the list
    EXPECT_LT(s.scroll->normalizedPosition().y, 1);
    EXPECT_TRUE(ui.Wheel(overView, 50));  // no further than the top
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    EXPECT_FALSE(ui.Wheel({270, 50}, -1)) << "nothing scrolls where no scroll view is";
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
}

TEST(Focus, ABackdropThatTakesTapsGetsTheFocusOnlyWhenNothingElseCan) {
    FocusScreen s(Kind::Menu);
    auto& catcher = s.f.Widget("TapAnywhere", *s.f.canvas);
    catcher.AddComponent<eng::RectTransform>().Stretch();
    s.f.AddImage(catcher, "", {0, 0, 0, 0.5f});
    catcher.AddComponent<eng::Button>();
    s.f.engine->Frame(1.0 / 60);
    // Over the menu it covers everything: a tutorial's tap-anywhere is all the keys can press.
    EXPECT_EQ(Names(s.nav.Reachable(s.ui())), (std::vector<std::string>{"TapAnywhere"}));
    // A popup's own buttons on top of it win.
    s.AddButton("CloseButton", *s.f.canvas, {0, -500});
    s.f.engine->Frame(1.0 / 60);
    EXPECT_EQ(Names(s.nav.Reachable(s.ui())), (std::vector<std::string>{"CloseButton"}));
    s.nav.Focus(catcher.GetComponent<eng::Button>());
    s.nav.shown = true;
    s.nav.Update(s.ui());
    EXPECT_EQ(s.Focused(), "CloseButton") << "the focus leaves the backdrop once a button shows";
}

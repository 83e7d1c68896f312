// The settings screen over the pause popup: what it changes lands in the settings file and comes back from
// it, rebinding waits for a key and asks before it takes one that is already used.
#include <fstream>

#include "ProcessRunner.h"
#include "ScreensFixture.h"
#include "engine/input/Input.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Slider.h"
#include "ui/settings/QuitConfirm.h"
#include "ui/settings/SettingsScreen.h"

namespace {

using eng::GameSettings;
using eng::Key;
using Target = SettingsScreen::Target;

const std::string kScreen = "MenuCanvas/SettingsScreen/";

class SettingsScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::Input::Reset();
        file_ = dir_.path / "settings.json";
        GameSettings::Current() = GameSettings{};
        GameSettings::CurrentPath() = file_.string();
        Load("c1_2");
        director().PauseGame();
        Run(0.6);
    }
    void TearDown() override {
        GameSettings::Current() = GameSettings{};
        GameSettings::CurrentPath().clear();
        eng::Input::Reset();
        ScreensFixture::TearDown();
    }
    SettingsScreen& Open() {
        EXPECT_TRUE(Tap("MenuCanvas/PopUpPause/settingsButton"));
        Run(0.6);
        SettingsScreen* s = Find<SettingsScreen>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    eng::Slider& SliderOf(const std::string& key) {
        return *Widget(kScreen + "gamePage/row_" + key + "/" + key + "Slider")->GetComponent<eng::Slider>();
    }
    std::string Shown(const std::string& key) { return TextOf(kScreen + "gamePage/row_" + key + "/value"); }
    std::string Cell(const Target& t) {
        return TextOf(kScreen + (t.pad ? "padPage/binding_" : "keysPage/binding_") +
                      (t.move.empty() ? t.action : t.move) + "/" + SettingsScreen::CellName(t));
    }
    void Press(Key k) { eng::Input::Process(eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, k)); }
    eng::Json OnDisk() {
        std::ifstream f(file_);
        return eng::Json::parse(f);
    }

    testproc::TempDir dir_;
    std::filesystem::path file_;
};

}  // namespace

TEST_F(SettingsScreenTest, WhatItChangesIsWrittenAndReadBack) {
    SettingsScreen& s = Open();
    SliderOf("volume").SetValue(0.4f);  // as a drag along the track does
    SliderOf("windowMode").SetValue(2);
    SliderOf("uiScale").SetValue(4);
    ASSERT_TRUE(Tap(kScreen + "gamePage/row_screenShake/screenShakeButton"));
    s.ShowPage("keys");
    ASSERT_TRUE(Tap(kScreen + "keysPage/binding_pause/keys_pause_0"));
    EXPECT_TRUE(s.waiting());
    EXPECT_EQ(Cell({false, "", "pause", 0}), "...");
    Press(Key::O);
    EXPECT_FALSE(s.waiting());

    eng::Json j = OnDisk();
    EXPECT_FLOAT_EQ(j["volume"].get<float>(), 0.4f);
    EXPECT_EQ(j["window"]["mode"], "borderless");
    EXPECT_FLOAT_EQ(j["uiScale"].get<float>(), 1.25f);
    EXPECT_EQ(j["screenShake"], false);
    EXPECT_EQ(j["actions"]["pause"]["keys"], eng::Json::parse(R"(["O", "Pause"])"));
    // Applied at once: the engine's action table has the new key.
    Press(Key::O);
    EXPECT_TRUE(eng::Input::GetActionDown("pause"));

    // A new session reads the file and the screen shows what it holds.
    s.CloseClick();
    Run(0.6);
    GameSettings::Current() = GameSettings::Load(file_.string());
    Open();
    EXPECT_EQ(Shown("volume"), "40%");
    EXPECT_EQ(Shown("windowMode"), "Borderless");
    EXPECT_EQ(Shown("uiScale"), "125%");
    EXPECT_EQ(TextOf(kScreen + "gamePage/row_screenShake/screenShakeButton"), "Off");
    EXPECT_EQ(Cell({false, "", "pause", 0}), "O");
    EXPECT_EQ(SliderOf("volume").value(), 0.4f);
}

TEST_F(SettingsScreenTest, AKeyInUseIsTakenOnlyWhenThePlayerSaysSo) {
    SettingsScreen& s = Open();
    s.ShowPage("keys");
    const Target pause{false, "", "pause", 0}, up{false, "up", "", 0};
    s.BeginRebind(pause);
    Press(Key::W);
    EXPECT_NE(TextOf(kScreen + "message").find("Move up"), std::string::npos) << TextOf(kScreen + "message");
    EXPECT_TRUE(Visible(kScreen + "useHereButton"));
    // Kept: nothing changes.
    ASSERT_TRUE(Tap(kScreen + "keepButton"));
    EXPECT_EQ(Cell(pause), "P");
    EXPECT_EQ(Cell(up), "W");
    EXPECT_FALSE(Visible(kScreen + "useHereButton"));
    // Used here: the keys change places.
    s.BeginRebind(pause);
    Press(Key::W);
    ASSERT_TRUE(Tap(kScreen + "useHereButton"));
    EXPECT_EQ(Cell(pause), "W");
    EXPECT_EQ(Cell(up), "P");
    EXPECT_EQ(GameSettings::Current().MoveKeyMap().at(Key::P), Key::Up);
    EXPECT_EQ(OnDisk()["move"]["up"], eng::Json::parse(R"(["P", "Up"])"));
    // Esc gives up; Reset keys brings the defaults back.
    s.BeginRebind(up);
    Press(Key::Escape);
    EXPECT_FALSE(s.waiting());
    EXPECT_EQ(Cell(up), "P");
    ASSERT_TRUE(Tap(kScreen + "resetButton"));
    EXPECT_EQ(Cell(up), "W");
    EXPECT_EQ(Cell(pause), "P");
}

TEST_F(SettingsScreenTest, APadButtonWaitsForAPadButton) {
    SettingsScreen& s = Open();
    s.ShowPage("pad");
    const Target pause{true, "", "pause", 0};
    s.BeginRebind(pause);
    Press(Key::Q);  // a key is not a pad button: still waiting
    EXPECT_TRUE(s.waiting());
    eng::Input::Process(
        eng::InputEvent::Button(eng::InputEvent::Type::GamepadButtonDown, eng::GamepadButton::Y));
    EXPECT_FALSE(s.waiting());
    EXPECT_EQ(Cell(pause), "Y");
    EXPECT_EQ(OnDisk()["actions"]["pause"]["buttons"], eng::Json::parse(R"(["Y"])"));
}

// Quitting to the desktop asks first; staying is the first focus and closes the question.
TEST_F(SettingsScreenTest, QuittingAsksAndStayingKeepsTheGame) {
    eng::Transform& hud = engine.scene().Find("MenuCanvas")->transform();
    QuitConfirm::Open(hud);
    Run(0.6);
    EXPECT_TRUE(Widget("MenuCanvas/QuitConfirm/stayButton")->GetComponent<eng::Button>()->firstFocus);
    ASSERT_TRUE(Tap("MenuCanvas/QuitConfirm/stayButton"));
    Run(0.6);
    EXPECT_EQ(Find<QuitConfirm>(), nullptr);
    EXPECT_FALSE(engine.quitRequested());
    QuitConfirm::Open(hud);
    Run(0.6);
    ASSERT_TRUE(Tap("MenuCanvas/QuitConfirm/quitButton"));
    EXPECT_TRUE(engine.quitRequested());
}

// A key set on the settings screen steers the hero in the fight at once, and the key it replaced no longer
// does: the screen, the settings in effect and the window's key mapping together.
#include <SDL.h>

#include "../enemies/LevelFixture.h"
#include "desktop/InputMapper.h"
#include "engine/settings/GameSettings.h"
#include "ui/settings/SettingsScreen.h"

namespace {

SDL_Event KeyEv(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    return e;
}

class RebindInPlay : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        eng::GameSettings::Current() = eng::GameSettings{};
        eng::GameSettings::CurrentPath().clear();
        eng::GameSettings::Current().Apply();
        // What the window does with every change of the settings.
        mapper.SetMoveKeys(eng::GameSettings::Current().MoveKeyMap());
        changed = eng::Subscription(eng::GameSettings::Changed(), [this] {
            mapper.SetMoveKeys(eng::GameSettings::Current().MoveKeyMap());
        });
    }
    void TearDown() override {
        changed.Reset();
        eng::GameSettings::Current() = eng::GameSettings{};
        LevelFixture::TearDown();
    }
    void Key(Uint32 type, SDL_Scancode sc) {
        for (const eng::InputEvent& ev : mapper.Translate(KeyEv(type, sc))) eng::Input::Process(ev);
    }
    float Walk(SDL_Scancode sc) {
        const float z = hero().transform().position().z;
        Key(SDL_KEYDOWN, sc);
        Run(0.8);
        Key(SDL_KEYUP, sc);
        Run(0.2);
        return hero().transform().position().z - z;
    }
    InputMapper mapper;
    eng::Subscription changed;
};

}  // namespace

TEST_F(RebindInPlay, TheNewKeySteersAndTheOldOneNoLonger) {
    Enter(TestLevel(eng::Json::array({Walker(8, 26)})));
    EXPECT_GT(Walk(SDL_SCANCODE_W), 1.f) << "W does not walk before the change";
    SettingsScreen& screen =
        *SettingsScreen::Open(scene().Find("MenuCanvas")->transform()).GetComponent<SettingsScreen>();
    Run(0.6);
    screen.ShowPage("keys");
    screen.BeginRebind({false, "up", "", 0});
    Key(SDL_KEYDOWN, SDL_SCANCODE_I);  // the key the screen waits for
    Key(SDL_KEYUP, SDL_SCANCODE_I);
    EXPECT_FALSE(screen.waiting());
    screen.CloseClick();
    Run(0.6);
    EXPECT_GT(Walk(SDL_SCANCODE_I), 1.f) << "I does not walk after the change";
    EXPECT_LT(std::fabs(Walk(SDL_SCANCODE_W)), 0.2f) << "W still walks";
}

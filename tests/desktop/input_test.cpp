#include <SDL.h>
#include <gtest/gtest.h>

#include "battle/PlayerControls.h"
#include "content/LevelScenes.h"
#include "desktop/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "persistence/InitScript.h"
#include "progression/PlayerStats.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    return e;
}

void Feed(InputMapper& m, const SDL_Event& e) {
    for (const auto& ev : m.Translate(e)) eng::Input::Process(ev);
}

}  // namespace

// The whole way from a key the window reports to the hero walking in a real level.
TEST(InputToHero, WHeldWalksTheHeroForward) {
    eng::Input::Reset();
    eng::Screen::SetSize(540, 960);
    eng::Engine engine;
    RegisterLevelScenes(engine);
    InitScript::CreateNewPlayer();  // a hero with the starting gear, as a new player has
    PlayerStats::CalculateStats();
    ASSERT_TRUE(engine.LoadSceneNow("c1_1"));
    auto* hero = engine.scene().FindObjectOfType<PlayerControls>();
    ASSERT_NE(hero, nullptr);
    engine.Run(0.5);
    eng::Vec3 start = hero->transform().position();
    InputMapper mapper;
    Feed(mapper, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    engine.Run(1.0);
    Feed(mapper, KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    eng::Vec3 end = hero->transform().position();
    EXPECT_GT(end.z - start.z, 1.0f) << "from " << start.z << " to " << end.z;
    EXPECT_NEAR(end.x, start.x, 0.2f);
}

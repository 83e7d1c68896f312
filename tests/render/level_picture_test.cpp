/*
 * Renders a real level offscreen and judges the picture by counting pixels of a given colour
 * inside small window rectangles. The LevelPicture fixture starts the first level with a new
 * player and finds the rectangles of HUD widgets and of the hero; Shot holds the rendered surface
 * and does the counting. One test expects the colours to be there, and its counterpart removes
 * their sources and expects them gone. The last test needs no level: it draws an explosion twice
 * with one renderer and compares the shake.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "UiFixture.h"
#include "battle/PlayerControls.h"
#include "content/LevelScenes.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/visual/ParticleSystem.h"
#include "persistence/InitScript.h"
#include "progression/PlayerStats.h"
#include "render/Projector.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiPainter.h"

namespace {

// The screen size, the rendered surface and the projection all use this one size, which keeps
// computed rectangles and pixels in the same coordinates.
constexpr int kW = 540, kH = 960;

// Owns the surface and frees it at the end of the scope, so it must not be copied. Check s for
// null before calling Count.
struct Shot {
    SDL_Surface* s;
    explicit Shot(eng::Scene& scene) : s(RenderOffscreen(scene, kW, kH)) {}
    ~Shot() { SDL_FreeSurface(s); }
    // Pixels inside a window rectangle that pass a test.
    template <class F>
    int Count(SDL_FRect r, F pass) const {
        int n = 0;
        // The rectangle is clipped to the picture and its far edge is left out: y = -5 with a
        // height of 20 covers rows 0 to 14.
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kH, static_cast<int>(r.y + r.h)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kW, static_cast<int>(r.x + r.w));
                 ++x)
                if (pass(PixelAt(s, x, y))) ++n;
        return n;
    }
};

bool Light(SDL_Color c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
// The hero's jacket (content/render/looks.json): clearly blue.
bool HeroBlue(SDL_Color c) {
    // Blue must also stand clear of the other channels, so white digits and gray walls do not
    // count: (60, 110, 200) passes and (200, 200, 200) does not.
    return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 30;
}

class LevelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Input, screen size and player state are static and outlive a single test, so they are
        // set afresh before the level loads.
        eng::Input::Reset();
        eng::Screen::SetSize(kW, kH);
        RegisterLevelScenes(engine);
        InitScript::CreateNewPlayer();
        PlayerStats::CalculateStats();
        ASSERT_TRUE(engine.LoadSceneNow("c1_1"));
        engine.Run(1.0);
    }
    SDL_FRect Widget(const std::string& path) {
        return UiPainter::WindowRect(
            *eng::UiSystem::Current()->FindWidget(path)->GetComponent<eng::RectTransform>(), kH);
    }
    // A square of 40 pixels centred on a point 1.2 units above the hero's position. The lookup
    // passes true so that it still finds the hero after a test has switched him off.
    SDL_FRect AroundHero() {
        auto* cam = engine.scene().FindWithTag("MainCamera")->GetComponent<eng::Camera>();
        Projector pr = Projector::Of(*cam, kW, kH);
        eng::Vec2 at;
        // An EXPECT, because googletest allows ASSERT only in functions that return void.
        EXPECT_TRUE(
            pr.ToWindow(engine.scene().FindObjectOfType<PlayerControls>(true)->transform().position() +
                            eng::Vec3{0, 1.2f, 0},
                        at));
        return {at.x - 20, at.y - 20, 40, 40};
    }
    eng::Engine engine;
};

}  // namespace

TEST_F(LevelPicture, NotBlankWithTheHudAndTheHeroInPlace) {
    Shot shot(engine.scene());
    ASSERT_NE(shot.s, nullptr);
    // Saves the picture for viewing only when the variable names a directory; the test's result
    // does not depend on it.
    if (const char* dir = std::getenv("DROVASK_PICTURES"))
        IMG_SavePNG(shot.s, (std::string(dir) + "/test_c1_1.png").c_str());
    std::set<Uint32> colours;
    // Takes every seventh pixel. Since 540 leaves a remainder of 1 when divided by 7, the sampled
    // columns shift from row to row instead of forming fixed stripes.
    for (int i = 0; i < kW * kH; i += 7) colours.insert(static_cast<Uint32*>(shot.s->pixels)[i]);
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";

    // The counters' digits in their rectangles, the level counter at the top.
    for (const char* counter :
         {"MenuCanvas/CoinsText", "MenuCanvas/CrystalsText", "MenuCanvas/LevelProgressText"})
        EXPECT_GT(shot.Count(Widget(counter), Light), 15) << counter;
    // The hero where the camera sees it.
    EXPECT_GT(shot.Count(AroundHero(), HeroBlue), 40);
}

TEST_F(LevelPicture, WhatIsDrawnThereIsTheirs) {
    // Without the text and without the hero, the same places lose what the first test found in them.
    eng::UiSystem::Current()->FindWidget("MenuCanvas/CoinsText")->GetComponent<eng::Text>()->text.clear();
    engine.scene().FindObjectOfType<PlayerControls>()->gameObject().SetActive(false);
    // Drawn without running another frame, so the camera and layout are still those of the setup
    // and the same rectangles apply.
    Shot shot(engine.scene());
    EXPECT_LT(shot.Count(Widget("MenuCanvas/CoinsText"), Light), 5);
    EXPECT_LT(shot.Count(AroundHero(), HeroBlue), 5);
}

// A fresh explosion jolts the view for a moment and then lets it be.
TEST(WorldEffects, AnExplosionShakesTheViewBriefly) {
    eng::Engine engine;
    eng::Screen::SetSize(kW, kH);
    auto& cam = engine.scene().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 15, -10});
    cam.transform().setLocalEulerAngles({55, 0, 0});
    cam.AddComponent<eng::Camera>();
    auto& boom = engine.scene().CreateObject("GrenadeExplosion");
    auto& fx = boom.AddComponent<eng::ParticleSystem>();
    fx.duration = 1;
    fx.look = "explosion";
    engine.Frame(1.0 / 60);
    fx.Play();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        // The inner scope destroys the scene renderer before the SDL renderer it draws with. Both
        // draws go through this one object, because the shake is read from its state.
        SceneRenderer scene(r);
        scene.Draw(engine.scene());
        EXPECT_GT(scene.world().shakeAmount(), 0.05f);
        engine.Run(0.5);
        scene.Draw(engine.scene());
        // Half a second is enough for the shake to reach exactly zero, although the effect itself
        // has a duration of 1.
        EXPECT_EQ(scene.world().shakeAmount(), 0);
    }
    // The software renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

// The world is drawn from the engine's visual components alone: a Visual's look, a line renderer, a
// world label, an emitter's effect; and the looks data that names them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "content/EnemyKinds.h"

#include "UiFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/Visual.h"
#include "engine/visual/WorldLabel.h"
#include "render/FigurePainter.h"
#include "render/Looks.h"
#include "render/Painter.h"
#include "render/Projector.h"
#include "render/Screenshot.h"

namespace {

constexpr int kW = 540, kH = 960;

class WorldVisuals : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(kW, kH);
        auto& cam = engine.scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 15, -10});
        cam.transform().setLocalEulerAngles({55, 0, 0});
        camera = &cam.AddComponent<eng::Camera>();
        engine.scene().CreateObject("Floor").AddComponent<eng::Visual>("floor");
        engine.scene().FindIncludingInactive("Floor")->transform().localScale = {30, 1, 30};
    }
    // Pixels passing `pass` in a 60-pixel square around where a world point lands.
    template <class F>
    int Around(eng::Vec3 at, F pass) {
        eng::Vec2 c;
        EXPECT_TRUE(Projector::Of(*camera, kW, kH).ToWindow(at, c));
        SDL_Surface* s = RenderOffscreen(engine.scene(), kW, kH);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(c.y) - 30); y < std::min(kH, static_cast<int>(c.y) + 30);
             ++y)
            for (int x = std::max(0, static_cast<int>(c.x) - 30);
                 x < std::min(kW, static_cast<int>(c.x) + 30); ++x)
                if (pass(PixelAt(s, x, y))) ++n;
        SDL_FreeSurface(s);
        return n;
    }
    eng::Engine engine;
    eng::Camera* camera = nullptr;
};

bool Blue(SDL_Color c) {
    return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 30;
}
bool Red(SDL_Color c) {
    return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80;
}
bool Light(SDL_Color c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}

TEST_F(WorldVisuals, AFigureShowsWhileItsVisualIsOnAndItsObjectActive) {
    auto& hero = engine.scene().CreateObject("Anyone");
    auto& v = hero.AddComponent<eng::Visual>("hero");
    const eng::Vec3 chest{0, 1.2f, 0};
    EXPECT_GT(Around(chest, Blue), 40);
    v.setEnabled(false);
    EXPECT_LT(Around(chest, Blue), 5);
    v.setEnabled(true);
    hero.SetActive(false);
    EXPECT_LT(Around(chest, Blue), 5);
    // An object with no visual is not drawn, whatever else it carries.
    engine.scene().CreateObject("NoLook").transform().setPosition({0, 0, 0});
    EXPECT_LT(Around(chest, Blue), 5);
}

TEST_F(WorldVisuals, ALineShowsOnlyWhileEnabled) {
    auto& line = engine.scene().CreateObject("Sight").AddComponent<eng::LineRenderer>();
    line.points = {{-2, 1, 0}, {2, 1, 0}};
    line.color = {1, 0.1f, 0.1f, 1};
    line.width = 0.1f;
    EXPECT_GT(Around({0, 1, 0}, Red), 40);
    line.setEnabled(false);
    EXPECT_LT(Around({0, 1, 0}, Red), 5);
}

TEST_F(WorldVisuals, ALabelShowsItsText) {
    auto& go = engine.scene().CreateObject("Number");
    go.transform().setPosition({0, 1, 0});
    go.transform().localScale = eng::Vec3::One() / 100;
    auto& label = go.AddComponent<eng::WorldLabel>();
    label.text = "888";
    label.fontSize = 60;
    label.bold = true;
    EXPECT_GT(Around({0, 1, 0}, Light), 30);
    label.text.clear();
    EXPECT_LT(Around({0, 1, 0}, Light), 5);
}

TEST(LooksData, BasesFallbacksAndVariants) {
    Looks looks;
    looks.Parse(eng::Json::parse(R"({
      "fallback": "zombie",
      "looks": {
        "crawler": {"base": "zombie", "shape": "runner", "scale": 0.8},
        "zombie": {"shape": "walker", "body": "#102030", "skin": "#405060"},
        "drop": {"shape": "drop", "body": "#808080", "variants": {"green": "#00ff00"}},
        "drop_parts": {"base": "drop", "shape": "parts"}
      }})"));
    const Look* crawler = looks.Find("crawler");
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(crawler->shape, "runner");
    EXPECT_EQ(crawler->skin.b, 0x60);  // from its base
    EXPECT_FLOAT_EQ(crawler->scale, 0.8f);
    // A kind the data does not know is drawn as the fallback; no key draws nothing.
    EXPECT_EQ(looks.Find("newkind"), looks.Find("zombie"));
    EXPECT_EQ(looks.Find(""), nullptr);
    // Variants come with the base; an unknown one is the plain colour.
    EXPECT_EQ(looks.Find("drop_parts")->Variant("green").g, 0xff);
    EXPECT_EQ(looks.Find("drop_parts")->Variant("violet").g, 0x80);

    for (const char* bad : {R"({"looks": {"a": {"base": "b"}, "b": {"base": "a"}}})",
                            R"({"looks": {"a": {"base": "missing"}}})"}) {
        Looks l;
        EXPECT_THROW(l.Parse(eng::Json::parse(bad)), std::runtime_error) << bad;
    }
}

// A zombie that has noticed the hero and is out of the window shows as a mark at the window's edge on its
// side; one in the window, or one that has not noticed the hero, shows none.
TEST_F(WorldVisuals, AnAlertZombieOutOfTheWindowIsMarkedAtItsEdge) {
    auto& zombie = engine.scene().CreateObject("Zombie");
    zombie.transform().setPosition({-40, 0, 8});
    auto& v = zombie.AddComponent<eng::Visual>("zombie");
    auto edge = [&] {
        SDL_Surface* s = RenderOffscreen(engine.scene(), kW, kH);
        int left = 0, right = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < 80; ++x) {
                left += Red(PixelAt(s, x, y));
                right += Red(PixelAt(s, kW - 1 - x, y));
            }
        SDL_FreeSurface(s);
        return std::make_pair(left, right);
    };
    EXPECT_EQ(edge().first, 0);
    v.alert = true;
    auto [left, right] = edge();
    EXPECT_GT(left, 60);
    EXPECT_EQ(right, 0);
    v.SetDown(true);  // dead: no more mark
    EXPECT_EQ(edge().first, 0);
    v.SetDown(false);
    zombie.transform().setPosition({0, 0, 8});  // in the window now
    EXPECT_EQ(edge().first, 0);
}

// The hero's colour is theirs alone: no zombie look, figure part or enemy kind wears a colour of the
// reserved band, and the hero stands on a ring (the riot zombies of chapter 3 were as blue as the hero).
TEST(LooksData, NoZombieWearsTheHerosColour) {
    Looks looks;  // content/render/looks.json
    const Look* hero = looks.Find("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(looks.HeroColour(hero->body)) << "the reserved band leaves out the hero's own colour";
    EXPECT_GT(hero->ring.a, 0) << "the hero has no ring";
    EXPECT_TRUE(looks.HeroColourClashes().empty()) << looks.HeroColourClashes().front();
    for (const auto& [name, kind] : EnemyKinds::Default().all())
        if (kind.look.color.a > 0) {
            EXPECT_FALSE(looks.HeroColour(ToSdl(kind.look.color))) << "enemy kind " << name;
        }
    // The band itself: blue is in, the zombies' greens, browns and greys are not.
    EXPECT_TRUE(looks.HeroColour(Rgba(74, 106, 138)));
    EXPECT_FALSE(looks.HeroColour(Rgba(122, 154, 74)));
    EXPECT_FALSE(looks.HeroColour(Rgba(70, 72, 77)));
}

}  // namespace

namespace {

// Blue pixels inside and outside a window rectangle (x, y from the top left).
std::pair<int, int> BlueInAndOut(eng::Scene& scene, SDL_Rect r) {
    SDL_Surface* s = RenderOffscreen(scene, kW, kH);
    int in = 0, out = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (Blue(PixelAt(s, x, y))) (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h ? in : out)++;
    SDL_FreeSurface(s);
    return {in, out};
}

TEST_F(WorldVisuals, AFigureViewShowsItsFigureInItsWidgetAndUnderWhatCoversIt) {
    camera->gameObject().SetActive(false);  // a menu: no world camera
    auto& figure = engine.scene().CreateObject("Figure");
    figure.AddComponent<eng::Visual>("hero").held = "shotgun";
    auto& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto& view = engine.scene().CreateObject("View", &canvas.transform());
    UiFixture::Place(view, {0.5f, 0.5f}, {0, 0}, {400, 600});
    view.AddComponent<eng::FigureView>().figure = &figure;
    // 400 x 600 canvas units in the middle of a 540 x 960 window: 200 x 300 pixels.
    const SDL_Rect rect{170, 330, 200, 300};
    auto [in, out] = BlueInAndOut(engine.scene(), rect);
    EXPECT_GT(in, 300);
    EXPECT_EQ(out, 0);
    // A panel over the widget hides the figure, as a popup would.
    auto& cover = engine.scene().CreateObject("Cover", &canvas.transform());
    UiFixture::Place(cover, {0.5f, 0.5f}, {0, 0}, {500, 700});
    cover.AddComponent<eng::Image>().color = eng::Color::FromHex("#303030");
    EXPECT_EQ(BlueInAndOut(engine.scene(), rect).first, 0);
    eng::Destroy(cover);
    engine.Frame(1.0 / 60);
    // A figure switched off shows nothing.
    figure.SetActive(false);
    EXPECT_EQ(BlueInAndOut(engine.scene(), rect).first, 0);
}

// A fallen zombie's shadow lies under its body, behind its feet the way it tipped over, not upright
// at its feet apart from it.
TEST_F(WorldVisuals, AFallenFiguresShadowLiesUnderItsBody) {
    Looks looks;
    const Look* zombie = looks.Find("zombie");
    ASSERT_NE(zombie, nullptr);
    auto& go = engine.scene().CreateObject("Zombie");
    go.transform().setPosition({2, 0, 3});
    go.transform().setRotation(eng::Quat::Euler({0, 90, 0}));  // facing +x
    auto& v = go.AddComponent<eng::Visual>("zombie");
    v.fallSeconds = 0;
    const FigurePainter::Shadow standing = FigurePainter::ShadowOf(go.transform(), *zombie, v);
    EXPECT_NEAR(standing.centre.x, 2, 1e-3f);
    EXPECT_NEAR(standing.centre.z, 3, 1e-3f);
    EXPECT_FLOAT_EQ(standing.along, standing.across) << "a round disc while it stands";
    v.SetDown(true);
    const FigurePainter::Shadow lying = FigurePainter::ShadowOf(go.transform(), *zombie, v);
    EXPECT_LT(lying.centre.x, 2 - 0.5f * zombie->scale) << "moved back under the body";
    EXPECT_NEAR(lying.centre.z, 3, 1e-3f);
    EXPECT_GT(lying.along, 2 * lying.across) << "stretched along the body";
}

}  // namespace

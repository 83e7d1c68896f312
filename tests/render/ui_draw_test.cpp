#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "UiFixture.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiPainter.h"

namespace {

struct Picture {
    SDL_Surface* s;
    explicit Picture(SDL_Surface* surface) : s(surface) {}
    ~Picture() { SDL_FreeSurface(s); }
    SDL_Color At(float x, float y) const { return PixelAt(s, static_cast<int>(x), static_cast<int>(y)); }
    void Save(const char* name) const {
        if (const char* dir = std::getenv("DROVASK_PICTURES"))
            IMG_SavePNG(s, (std::string(dir) + "/" + name).c_str());
    }
};

bool Near(SDL_Color a, SDL_Color b, int tol = 24) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

SDL_Color Hex(const char* h) {
    return ToSdl(eng::Color::FromHex(h));
}

// Light pixels inside a window rectangle: where text is drawn in white.
int LightPixels(const Picture& p, SDL_FRect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            SDL_Color c = p.At(static_cast<float>(x), static_cast<float>(y));
            if (c.r > 220 && c.g > 220 && c.b > 220) ++n;
        }
    return n;
}

}  // namespace

class UiDraw : public ::testing::Test {
protected:
    void SetUp() override { f.Build(); }
    SDL_FRect Rect(const std::string& path) {
        return UiPainter::WindowRect(*f.Find(path).GetComponent<eng::RectTransform>(), 960);
    }
    UiFixture f;
};

TEST_F(UiDraw, WidgetsAppearWhereTheLayoutPutsThem) {
    Picture p(RenderOffscreen(f.engine->scene(), 540, 960));
    ASSERT_NE(p.s, nullptr);
    p.Save("ui_demo.png");
    // The button's face in its colour, its caption in white inside it.
    SDL_FRect button = Rect("MenuCanvas/Panel/NextButton");
    EXPECT_TRUE(Near(p.At(button.x + button.w * 0.1f, button.y + button.h * 0.5f), Hex("#3fae4a")));
    EXPECT_GT(LightPixels(p, button), 100);
    EXPECT_GT(LightPixels(p, Rect("MenuCanvas/Panel/Title")), 300);
    // The radial timer at 0.75 from the bottom, clockwise: the lower left is swept, the lower right is not.
    SDL_FRect t = Rect("MenuCanvas/Panel/Timer");
    EXPECT_TRUE(Near(p.At(t.x + t.w * 0.3f, t.y + t.h * 0.7f), Hex("#f2c14e")));
    EXPECT_FALSE(Near(p.At(t.x + t.w * 0.7f, t.y + t.h * 0.7f), Hex("#f2c14e")));
    // The bar at 0.4: red up to 40 % of its width, its dark track after.
    SDL_FRect bar = Rect("MenuCanvas/Panel/Bar");
    EXPECT_TRUE(Near(p.At(bar.x + bar.w * 0.25f, bar.y + bar.h / 2), Hex("#e5443b")));
    EXPECT_TRUE(Near(p.At(bar.x + bar.w * 0.7f, bar.y + bar.h / 2), Hex("#161b2a")));
    // The coin's picture: its gold in the middle of its square.
    SDL_FRect coin = Rect("MenuCanvas/Icon_gold");
    SDL_Color mid = p.At(coin.x + coin.w * 0.5f, coin.y + coin.h * 0.25f);
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 150);
    EXPECT_LT(mid.b, 120);
}

TEST_F(UiDraw, HiddenAndFadedWidgetsAreNotDrawn) {
    f.Find("MenuCanvas/Panel/NextButton").SetActive(false);
    f.Find("MenuCanvas/Panel/Title").GetComponent<eng::Text>()->color.a = 0;
    Picture p(RenderOffscreen(f.engine->scene(), 540, 960));
    SDL_FRect button = Rect("MenuCanvas/Panel/NextButton");
    EXPECT_FALSE(Near(p.At(button.x + button.w * 0.1f, button.y + button.h * 0.5f), Hex("#3fae4a")));
    EXPECT_EQ(LightPixels(p, Rect("MenuCanvas/Panel/Title")), 0);
}

TEST_F(UiDraw, TheLayoutFollowsTheWindowSize) {
    // Twice the width: the canvas scales by width, so the button is twice as wide on screen.
    Picture small(RenderOffscreen(f.engine->scene(), 540, 960));
    float w540 = Rect("MenuCanvas/Panel/NextButton").w;
    Picture large(RenderOffscreen(f.engine->scene(), 1080, 1920));
    SDL_FRect b = UiPainter::WindowRect(
        *f.Find("MenuCanvas/Panel/NextButton").GetComponent<eng::RectTransform>(), 1920);
    EXPECT_NEAR(b.w, 2 * w540, 1.0f);
    EXPECT_TRUE(Near(large.At(b.x + b.w * 0.1f, b.y + b.h * 0.5f), Hex("#3fae4a")));
}

TEST_F(UiDraw, TextIsRasterisedOnlyWhenItChanges) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        SceneRenderer scene(r);
        scene.Draw(f.engine->scene());
        long long first = scene.text().rasterised();
        EXPECT_GE(first, 2);  // the title and the caption
        auto* title = f.Find("MenuCanvas/Panel/Title").GetComponent<eng::Text>();
        for (int i = 0; i < 10; ++i) {
            title->color.a = 0.5f + 0.05f * static_cast<float>(i);  // a fade is not a change of text
            f.Find("MenuCanvas/Panel").transform().localScale =
                eng::Vec3::One() * (1 + 0.01f * static_cast<float>(i));
            f.engine->Frame(1.0 / 60);
            scene.Draw(f.engine->scene());
        }
        EXPECT_EQ(scene.text().rasterised(), first);
        title->text = "Level failed";
        scene.Draw(f.engine->scene());
        EXPECT_EQ(scene.text().rasterised(), first + 1);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// A scrolled grid holds hundreds of tiles, most of them out of sight: those are not drawn at all, and
// the picture is the same.
TEST_F(UiDraw, WidgetsOutOfSightAreNotDrawn) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        SceneRenderer scene(r);
        eng::UiSystem& ui = *f.engine->scene().FindService<eng::UiSystem>();
        auto drawn = [&] {
            scene.ui().TakeDrawnCount();
            scene.ui().DrawScreen(ui, 960);
            return scene.ui().TakeDrawnCount();
        };
        const long long all = drawn();
        ASSERT_GT(all, 0);
        auto* next = f.Find("MenuCanvas/Panel/NextButton").GetComponent<eng::RectTransform>();
        next->setAnchoredPosition(next->anchoredPosition() + eng::Vec2{5000, 0});
        f.engine->Frame(1.0 / 60);
        EXPECT_LT(drawn(), all);
        next->setAnchoredPosition(next->anchoredPosition() - eng::Vec2{5000, 0});
        f.engine->Frame(1.0 / 60);
        EXPECT_EQ(drawn(), all);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

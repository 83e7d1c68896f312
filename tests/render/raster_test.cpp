// The painter filling shapes itself on a software target must look like SDL's own drawing of the same
// shapes: same coverage, one blend per pixel, nothing outside the clip or the surface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/Painter.h"

namespace {

constexpr int kW = 160, kH = 120;

struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    explicit Target(Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const {
        SDL_RenderFlush(renderer);
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    SDL_Color Rgb(int x, int y) const {
        SDL_Color c{};
        SDL_GetRGBA(At(x, y), surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Draws with `draw` through SDL and through the painter's own filling, and counts the pixels that differ
// by more than `tolerance` in some channel.
template <class Draw>
int Differences(Draw draw, int tolerance) {
    Target sdl, own;
    {
        Painter p(sdl.renderer);
        draw(p);
        p.Flush();
    }
    {
        Painter p(own.renderer);
        p.SetSoftwareTarget(own.surface);
        draw(p);
        p.Flush();
    }
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            SDL_Color a = sdl.Rgb(x, y), b = own.Rgb(x, y);
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
                std::abs(a.b - b.b) > tolerance)
                ++differ;
        }
    return differ;
}

TEST(SoftwareFill, MatchesSdlDrawingOfTheSameShapes) {
    struct Case {
        const char* what;
        void (*draw)(Painter&);
        int maxDiffering;  // pixels along edges, where the two rules may round differently
    };
    const Case cases[] = {
        {"opaque polygons and quads",
         [](Painter& p) {
             p.Rect(10, 10, 50, 30, Rgba(200, 40, 40));
             p.Quad({70, 5}, {150, 20}, {140, 70}, {80, 60}, Rgba(40, 200, 40));
             p.Ellipse({40, 80}, 30, 20, Rgba(40, 40, 200));
         },
         110},
        {"translucent shapes over each other",
         [](Painter& p) {
             p.Ellipse({60, 60}, 40, 40, Rgba(255, 200, 0, 120));
             p.RoundRect(30, 30, 100, 60, 12, Rgba(0, 120, 255, 90));
         },
         210},
        {"a pie cut past half, its notch upwards (a fan that is not convex)",
         [](Painter& p) {
             std::vector<eng::Vec2> pie{{80, 60}};
             for (int i = 0; i <= 24; ++i) {
                 float a = 0.25f * 3.14159265f - 1.5f * 3.14159265f * static_cast<float>(i) / 24.f;
                 pie.push_back({80 + 50 * std::cos(a), 60 - 50 * std::sin(a)});
             }
             p.Polygon(pie.data(), static_cast<int>(pie.size()), Rgba(230, 230, 40));
         },
         110},
        {"shaded quad",
         [](Painter& p) {
             p.QuadColors({0, 0}, {kW, 0}, {kW, kH}, {0, kH}, Rgba(255, 0, 0), Rgba(0, 255, 0),
                          Rgba(0, 0, 255), Rgba(255, 255, 255));
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(Differences(c.draw, 6), c.maxDiffering);
    }
}

TEST(SoftwareFill, AnyNumberOfRasterBandsFillsTheSamePixels) {
    auto draw = [](Painter& p) {
        p.Rect(3, 2, 150, 7, Rgba(200, 40, 40));
        p.Ellipse({60, 60}, 45, 38, Rgba(255, 200, 0, 120));
        p.Quad({70, 5}, {150, 20}, {140, 110}, {80, 60}, Rgba(40, 200, 40, 200));
        p.Glow({100, 70}, 30, 20, Rgba(255, 255, 255, 160));
        p.RoundRect(20, 70, 100, 45, 12, Rgba(0, 120, 255, 90));
    };
    Target one;
    {
        Painter p(one.renderer);
        p.SetRasterBands(1);
        p.SetSoftwareTarget(one.surface);
        draw(p);
        p.Flush();
    }
    for (int bands : {2, 3, 4, 8}) {
        SCOPED_TRACE(bands);
        Target many;
        Painter p(many.renderer);
        p.SetSoftwareTarget(many.surface);
        p.SetRasterBands(bands);  // after the target too: the crew is remade around it
        draw(p);
        p.Flush();
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += one.At(x, y) != many.At(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST(SoftwareFill, ATranslucentFanIsBlendedOncePerPixel) {
    // Seams between the fan's triangles would show as pixels blended twice (darker) or not at all.
    Target t;
    Painter p(t.renderer);
    p.SetSoftwareTarget(t.surface);
    p.Ellipse({80, 60}, 50, 50, Rgba(250, 250, 250, 128));
    p.Ring({80, 60}, 30, 10, Rgba(250, 250, 250, 128));
    p.Flush();
    const SDL_Color once = t.Rgb(80, 60), twice = t.Rgb(80, 35);  // centre: fan only; ring: over the fan
    EXPECT_NEAR(once.r, 20 + (250 - 20) * 128 / 255, 2);
    EXPECT_NEAR(twice.r, once.r + (250 - once.r) * 128 / 255, 2);
    for (int y = 20; y < 100; ++y)
        for (int x = 40; x < 120; ++x) {
            float d = std::hypot(x + 0.5f - 80, y + 0.5f - 60);
            if (d > 48 || (d > 18 && d < 32)) continue;  // away from the edges of both shapes
            ASSERT_EQ(t.Rgb(x, y).r, once.r) << x << "," << y;
        }
}

TEST(SoftwareFill, NothingLandsOutsideTheClipOrTheSurface) {
    Target t;
    Painter p(t.renderer);
    p.SetSoftwareTarget(t.surface);
    SDL_Rect clip{20, 20, 40, 30};
    p.SetClip(&clip);
    p.Ellipse({40, 35}, 100, 100, Rgba(255, 0, 0));
    p.Glow({40, 35}, 80, 80, Rgba(0, 255, 0));
    p.SetClip(nullptr);
    p.Quad({-50, -50}, {-10, -50}, {-10, -10}, {-50, -10}, Rgba(0, 0, 255));  // wholly off the surface
    p.Flush();
    int inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inClip = x >= 20 && x < 60 && y >= 20 && y < 50;
            const SDL_Color c = t.Rgb(x, y);
            const bool drawn = c.r != 20 || c.b != 40;
            if (inClip) inside += drawn ? 1 : 0;
            if (!inClip && drawn) ADD_FAILURE() << "drawn outside the clip at " << x << "," << y;
        }
    EXPECT_EQ(inside, 40 * 30);

    // Huge and broken coordinates are clipped or dropped, never written past the pixels (the sanitizers
    // watch this), and a huge triangle still covers what it covers.
    p.Triangle({-1e9f, -1e9f}, {1e9f, 5}, {5, 1e9f}, Rgba(0, 0, 255));
    p.Triangle({NAN, 0}, {10, 10}, {0, 10}, Rgba(255, 255, 0));
    p.Triangle({INFINITY, 0}, {10, 10}, {0, 10}, Rgba(255, 255, 0));
    p.Flush();
    EXPECT_EQ(t.Rgb(kW - 1, kH - 1).b, 255);
    EXPECT_EQ(t.Rgb(3, 9).r, 0);
}

TEST(SoftwareFill, TexturesAreDrawnFromTheirOwnPixelsTintedAndClippedToTheirQuad) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Target t(format);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<Uint32*>(src->pixels)[y * 8 + x] = x < 4 ? 0xFFFFFFFFu : 0x00000000u;
        SDL_Texture* tex = MakeTexture(t.renderer, src);
        SDL_FreeSurface(src);
        ASSERT_NE(tex, nullptr);
        ASSERT_NE(SDL_GetTextureUserData(tex), nullptr) << "a software renderer's texture keeps its pixels";
        {
            Painter p(t.renderer);
            p.SetSoftwareTarget(t.surface);
            const eng::Vec2 at[4] = {{10, 10}, {18, 10}, {18, 18}, {10, 18}};
            const eng::Vec2 big[4] = {{40, 40}, {120, 40}, {120, 100}, {40, 100}};
            const eng::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            p.Image(tex, at, uv, Rgba(255, 0, 0));
            p.Image(tex, big, uv, Rgba(255, 255, 255));
            p.Flush();
        }
        EXPECT_EQ(t.Rgb(11, 12).r, 255);  // the opaque half, tinted red
        EXPECT_EQ(t.Rgb(11, 12).g, 0);
        EXPECT_EQ(t.Rgb(16, 12).r, 20);   // the clear half leaves the background
        EXPECT_EQ(t.Rgb(50, 70).g, 255);  // magnified, filtered: solid inside the opaque half
        EXPECT_EQ(t.Rgb(110, 70).g, 30);
        EXPECT_EQ(t.Rgb(130, 70).g, 30);  // nothing beyond the quad
        DestroyTexture(tex);
    }
}

}  // namespace

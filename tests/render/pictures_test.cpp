#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/base/Paths.h"
#include "render/Painter.h"
#include "render/PictureCache.h"

namespace fs = std::filesystem;

namespace {

struct Offscreen {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Offscreen(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Offscreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

std::vector<std::string> PictureKeys() {
    std::vector<std::string> keys;
    for (const auto& e : fs::directory_iterator(eng::Paths::Content("pictures")))
        if (e.path().extension() == ".svg") keys.push_back(e.path().stem().string());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Distinct colours of the opaque pixels inside a cell: a picture that failed or came out as one flat blob
// shows one or two.
size_t ColoursIn(SDL_Surface* s, int x0, int y0, int size) {
    std::set<Uint32> seen;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            if ((v >> 24) > 200) seen.insert(v);
        }
    return seen.size();
}

}  // namespace

// Every picture of content/pictures rasterises into something with shape and shading, and a sheet of all
// of them is written where DROVASK_PICTURES points, for a person to look at.
TEST(Pictures, EveryFileDrawsAndTheSheetIsWritten) {
    auto keys = PictureKeys();
    ASSERT_GT(keys.size(), 20u);
    const int cell = 108, cols = 8, rows = static_cast<int>((keys.size() + cols - 1) / cols);
    Offscreen off(cols * cell, rows * cell);
    SDL_SetRenderDrawColor(off.renderer, 40, 46, 64, 255);
    SDL_RenderClear(off.renderer);
    Painter p(off.renderer);
    PictureCache pics(off.renderer);
    for (size_t i = 0; i < keys.size(); ++i) {
        auto pic = pics.Get(keys[i], 96);
        ASSERT_NE(pic.texture, nullptr) << keys[i];
        float x = static_cast<float>(static_cast<int>(i) % cols * cell + 6),
              y = static_cast<float>(static_cast<int>(i) / cols * cell + 6);
        const eng::Vec2 c[4] = {{x, y}, {x + 96, y}, {x + 96, y + 96}, {x, y + 96}};
        static const eng::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        p.Image(pic.texture, c, uv, Rgba(255, 255, 255));
    }
    p.Flush();
    SDL_RenderPresent(off.renderer);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_GT(ColoursIn(off.surface, static_cast<int>(i) % cols * cell + 6,
                            static_cast<int>(i) / cols * cell + 6, 96),
                  8u)
            << keys[i] << " looks empty";
    if (const char* dir = std::getenv("DROVASK_PICTURES"))
        IMG_SavePNG(off.surface, (std::string(dir) + "/pictures.png").c_str());
}

// The keys of the catalogue and the screens find a picture: their own file, an alias or a word they contain.
TEST(Pictures, KeysInUseResolve) {
    Offscreen off(8, 8);
    PictureCache pics(off.renderer);
    for (const char* key :
         {"coin",         "gold",      "crystal",     "crystals",    "heal_kit", "parts",
          "automat_3",    "pistol_6",  "snipe_1",     "shotgun_2",   "head_4",   "body_1",
          "legs_2",       "shoes_3",   "filler_1",    "accessory_5", "hero_2",   "hero_skill_4",
          "skill_sapper", "chapter_2", "chapter_soon"})
        EXPECT_FALSE(pics.FileFor(key).empty()) << key;
    EXPECT_EQ(pics.Alias("dialog"), "ui/panel");
    EXPECT_TRUE(pics.FileFor("no_such_thing_at_all").empty());
    // A key is never a way out of the pictures folder.
    EXPECT_TRUE(pics.FileFor("../render/looks").empty());
    EXPECT_TRUE(pics.FileFor("/etc/passwd").empty());
}

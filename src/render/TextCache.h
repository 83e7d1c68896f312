#pragma once
// Text as textures. A string is rasterised (white, anti-aliased, DejaVu) once per size and wrap width and
// kept while it is drawn; the colour is applied when drawing, so a colour or alpha tween costs nothing.
// Entries not drawn for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

/// The font files the game draws with, found on the system.
struct FontFiles {
    std::string regular;
    std::string bold;
    /// Searches the directories of content/render/fonts.json, then the usual system font folders.
    static FontFiles Find();
};

struct TextImage {
    SDL_Texture* texture = nullptr;
    /// Pixel size of the texture.
    int width = 0, height = 0;
};

class TextCache {
public:
    enum class Align { Left, Center, Right };

    TextCache(SDL_Renderer* r, const FontFiles& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// False when no font could be opened (then nothing is drawn and Get returns null).
    bool ok() const { return regular_ != nullptr; }

    /// The texture of a text at a pixel size, broken into lines no wider than wrapWidth pixels (0: only at
    /// line breaks). Null for an empty text or without a font.
    const TextImage* Get(const std::string& text, int px, bool bold, int wrapWidth, Align align);
    /// Width and height in pixels the text would take.
    SDL_Point Measure(const std::string& text, int px, bool bold, int wrapWidth);
    /// The lines a text breaks into at a width (words kept whole unless one alone is too wide).
    std::vector<std::string> Lines(const std::string& text, int px, bool bold, int wrapWidth);

    /// Call once a frame: drops textures that were not drawn for a few seconds.
    void EndFrame();
    /// How many textures were rasterised so far.
    long long rasterised() const { return rasterised_; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextImage image;
        long long lastUsed = 0;
    };
    TTF_Font* Font(int px, bool bold);
    int TextWidth(TTF_Font* f, const std::string& s);

    SDL_Renderer* r_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0, boldSize_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, SDL_Point> measured_;
    long long frame_ = 0;
    long long rasterised_ = 0;
    bool ownsTtf_ = false;
};

class Painter;

/// A line of text placed by an anchor point: (0, 0) puts its upper-left corner at `at`, (0.5, 0.5) its
/// centre.
void DrawLabel(Painter& p, TextCache& t, const std::string& text, eng::Vec2 at, int px, SDL_Color c,
               bool bold = false, eng::Vec2 anchor = {0, 0});

/*
 * Turns strings into white textures and keeps them for reuse across frames. Get looks a request up
 * by everything that changes its pixels; on a miss it breaks the text with Lines, renders it
 * through SDL_ttf and stores the texture. Measure shares the line breaking but keeps sizes in a
 * map of its own, so callers can try many sizes without creating textures. The font handles are
 * shared and resized per request, so Font has to run before anything is measured or rendered.
 * EndFrame advances the clock by which old textures are dropped.
 */
#include "render/TextCache.h"

#include "render/Painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace fs = std::filesystem;

namespace {

// Counted in EndFrame calls. The sweep runs on every 60th call, so an unused texture goes after
// 181 to 240 frames.
constexpr long long kKeepFrames = 180;
constexpr size_t kMeasureCacheLimit = 4096;

// Lists folders by priority, since FindFile stops at the first match: the environment override,
// the configured list, the XDG data folders, then the home folder.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("DROVASK_FONT_DIR"); d && *d) dirs.emplace_back(d);
    const std::string path = eng::Paths::Content("render/fonts.json");
    if (std::ifstream(path)) {
        try {
            eng::Json j = eng::LoadJsonFile(path);
            for (const auto& d : j.value("directories", eng::Json::array()))
                dirs.push_back(d.get<std::string>());
        } catch (const std::exception& e) {
            eng::Log::Warn("render/fonts.json: {}", e.what());
        }
    }
    // The XDG data directories hold fonts/ folders too (fontconfig looks there).
    std::string xdg =
        std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "/usr/local/share:/usr/share";
    for (size_t at = 0; at <= xdg.size();) {
        size_t end = xdg.find(':', at);
        if (end == std::string::npos) end = xdg.size();
        if (end > at) dirs.push_back(xdg.substr(at, end - at) + "/fonts");
        at = end + 1;
    }
    if (const char* home = std::getenv("HOME")) dirs.push_back(std::string(home) + "/.local/share/fonts");
    return dirs;
}

// The first file of that name below any of the directories (fonts sit in per-family subfolders).
std::string FindFile(const std::vector<std::string>& dirs, const std::string& name) {
    for (const auto& d : dirs) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(d) / name, ec)) return (fs::path(d) / name).string();
        if (!fs::is_directory(d, ec)) continue;
        // The error_code forms keep an unreadable folder from throwing; an error ends the walk of
        // this folder and the search goes on with the next.
        for (auto it = fs::recursive_directory_iterator(d, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name) return it->path().string();
        }
    }
    return {};
}

}  // namespace

FontFiles FontFiles::Find() {
    auto dirs = FontDirs();
    FontFiles f;
    f.regular = FindFile(dirs, "DejaVuSans.ttf");
    f.bold = FindFile(dirs, "DejaVuSans-Bold.ttf");
    if (f.bold.empty()) f.bold = f.regular;
    return f;
}

TextCache::TextCache(SDL_Renderer* r, const FontFiles& fonts) : r_(r) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            eng::Log::Error("SDL_ttf: {}", TTF_GetError());
            return;
        }
        ownsTtf_ = true;
    }
    if (fonts.regular.empty()) {
        eng::Log::Error("No DejaVu font found (install fonts-dejavu-core); texts are not drawn");
        return;
    }
    regular_ = TTF_OpenFont(fonts.regular.c_str(), 24);
    bold_ = TTF_OpenFont(fonts.bold.c_str(), 24);
    if (!regular_) eng::Log::Error("Font {}: {}", fonts.regular, TTF_GetError());
    // Both pointers may now hold one handle. The destructor and Font compare them, so it is closed
    // once and its size is tracked in one place.
    if (!bold_) bold_ = regular_;
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) DestroyTexture(e.image.texture);
    if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (ownsTtf_) TTF_Quit();
}

TTF_Font* TextCache::Font(int px, bool bold) {
    TTF_Font* f = bold ? bold_ : regular_;
    int& current = bold && bold_ != regular_ ? boldSize_ : regularSize_;
    // The tracked sizes start at 0 and px is at least 1, so the first request sets the size
    // whatever the font was opened with.
    px = std::max(1, px);
    if (f && current != px) {
        TTF_SetFontSize(f, px);
        current = px;
    }
    return f;
}

int TextCache::TextWidth(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

std::vector<std::string> TextCache::Lines(const std::string& text, int px, bool bold, int wrapWidth) {
    std::vector<std::string> out;
    TTF_Font* f = Font(px, bold);
    size_t at = 0;
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        std::string para = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        // Stepping past the end stops the loop after the last paragraph. A text that ends in a
        // line break still yields a final empty line.
        at = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (!f || wrapWidth <= 0 || TextWidth(f, para) <= wrapWidth) {
            out.push_back(para);
            continue;
        }
        std::string line;
        size_t w = 0;
        while (w < para.size()) {
            size_t sp = para.find(' ', w);
            std::string word = para.substr(w, sp == std::string::npos ? std::string::npos : sp - w);
            w = sp == std::string::npos ? para.size() : sp + 1;
            std::string candidate = line.empty() ? word : line + " " + word;
            // Greedy filling: a word joins the line while the result fits. At 10 pixels a
            // character and a wrap of 70, "one two three" gives "one two" (70) and then "three". A
            // first word is taken unmeasured, so one that is too wide gets a line to itself.
            if (line.empty() || TextWidth(f, candidate) <= wrapWidth) {
                line = std::move(candidate);
            } else {
                out.push_back(line);
                line = word;
            }
        }
        out.push_back(line);
    }
    return out;
}

SDL_Point TextCache::Measure(const std::string& text, int px, bool bold, int wrapWidth) {
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + '|' + text;
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    SDL_Point size{0, 0};
    if (TTF_Font* f = Font(px, bold)) {
        auto lines = Lines(text, px, bold, wrapWidth);
        for (const auto& l : lines) size.x = std::max(size.x, TextWidth(f, l));
        size.y = TTF_FontLineSkip(f) * static_cast<int>(lines.size());
    }
    if (measured_.size() > kMeasureCacheLimit) measured_.clear();
    measured_.emplace(std::move(key), size);
    return size;
}

const TextImage* TextCache::Get(const std::string& text, int px, bool bold, int wrapWidth, Align align) {
    if (!regular_ || text.empty() || px <= 0) return nullptr;
    std::string key;
    key.reserve(text.size() + 16);
    key += std::to_string(px);
    key += bold ? 'b' : 'r';
    key += std::to_string(wrapWidth);
    // The alignment is one digit, so the last digit before the bar belongs to it and the rest to
    // the wrap width; keys cannot run into each other.
    key += static_cast<char>('0' + static_cast<int>(align));
    key += '|';
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        // The pointer stays good while other texts are added, as unordered_map does not move its
        // elements, but only until EndFrame drops the entry.
        return &it->second.image;
    }
    TTF_Font* f = Font(px, bold);
    std::string joined;
    for (const auto& l : Lines(text, px, bold, wrapWidth)) {
        if (!joined.empty()) joined += '\n';
        // An empty line becomes a space. Without it a leading empty line would leave `joined`
        // empty, and the next pass would leave out the line break.
        joined += l.empty() ? " " : l;
    }
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    SDL_Texture* t = MakeTexture(r_, s);
    Entry e;
    e.image = {t, s->w, s->h};
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    // Nothing is stored on failure, so the next request for this text tries again.
    if (!t) return nullptr;
    ++rasterised_;
    return &entries_.emplace(std::move(key), e).first->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            DestroyTexture(it->second.image.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void DrawLabel(Painter& p, TextCache& t, const std::string& text, eng::Vec2 at, int px, SDL_Color c,
               bool bold, eng::Vec2 anchor) {
    const TextImage* img = t.Get(text, px, bold, 0, TextCache::Align::Left);
    if (!img) return;
    float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    // Whole-pixel corners keep the glyphs sharp. A 101 pixel wide text centred on x = 200 would
    // start at 149.5 and is moved to 150.
    float x = std::round(at.x - w * anchor.x), y = std::round(at.y - h * anchor.y);
    const eng::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    static const eng::Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    p.Image(img->texture, corners, kUv, c);
}

/*
 * Finds a picture by key, rasterises its SVG at a fitting size and keeps the texture. Get rounds
 * the size up to a bucket and looks for a finished texture; on a miss, FileFor turns the key into
 * a path and the file is rendered. Paths, SVG text, proportions and textures are each cached, and
 * failures are remembered as empty entries. The textures belong to the cache, so it has to go
 * before its renderer does.
 */
#include "render/PictureCache.h"

#include "render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace fs = std::filesystem;

namespace {

// Keys come from data files: letters, digits, '_', '-', '.', and '/' between folder names.
bool SafeKey(const std::string& k) {
    // No leading slash and no "..", so a key cannot lead out of the pictures folder.
    if (k.empty() || k.front() == '/' || k.find("..") != std::string::npos) return false;
    return std::all_of(k.begin(), k.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' ';
    });
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* r) : r_(r) {}

PictureCache::~PictureCache() {
    // MakeTexture may have attached a pixel copy, which DestroyTexture frees along with the
    // texture.
    for (auto& [k, p] : textures_) DestroyTexture(p.texture);
}

// The next step up, so nearby sizes share a texture: 50 gives 64. Anything above 1024 gets 1024.
int PictureCache::Bucket(int px) {
    static const int kSteps[] = {16,  24,  32,  40,  48,  64,  80,  96,  128,
                                 160, 192, 256, 320, 384, 512, 640, 768, 1024};
    for (int s : kSteps)
        if (px <= s) return s;
    return 1024;
}

void PictureCache::LoadAliases() {
    // Set before reading, so a missing or broken file is not tried again.
    aliasesLoaded_ = true;
    std::string path = eng::Paths::Content("pictures/aliases.json");
    if (!std::ifstream(path)) return;
    try {
        eng::Json j = eng::LoadJsonFile(path);
        const eng::Json exact = j.value("exact", eng::Json::object());
        for (auto& [k, v] : exact.items()) exact_[k] = v.get<std::string>();
        // The words are lowered because FileFor compares them with a lowered key. Their order in
        // the file decides which is tried first.
        for (const auto& pair : j.value("contains", eng::Json::array()))
            contains_.emplace_back(Lower(pair.at(0).get<std::string>()), pair.at(1).get<std::string>());
    } catch (const std::exception& e) {
        eng::Log::Warn("{}: {}", path, e.what());
    }
}

// May return `key` itself by reference, so the caller's string must outlive the result.
const std::string& PictureCache::Alias(const std::string& key) {
    if (!aliasesLoaded_) LoadAliases();
    auto it = exact_.find(key);
    return it == exact_.end() ? key : it->second;
}

std::string PictureCache::FileFor(const std::string& key) {
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    if (!aliasesLoaded_) LoadAliases();
    std::string found;
    auto exists = [](const std::string& k) {
        if (!SafeKey(k)) return std::string();
        std::string p = eng::Paths::Content("pictures/" + k + ".svg");
        std::error_code ec;
        return fs::is_regular_file(p, ec) ? p : std::string();
    };
    found = exists(key);
    if (found.empty())
        if (auto it = exact_.find(key); it != exact_.end()) found = exists(it->second);
    if (found.empty()) {
        std::string lower = Lower(key);
        for (const auto& [word, target] : contains_)
            if (lower.find(word) != std::string::npos) {
                found = exists(target);
                // A matching word whose picture does not exist does not end the search; later
                // words still get their turn.
                if (!found.empty()) break;
            }
    }
    if (found.empty() && warned_.insert(key).second) eng::Log::Warn("No picture for the key '{}'", key);
    // An empty path is stored too, so an unknown key is searched for once.
    files_[key] = found;
    return found;
}

PictureCache::Picture PictureCache::Get(const std::string& key, int px) {
    int size = Bucket(std::max(px, 1));
    auto id = std::make_pair(key, size);
    if (auto it = textures_.find(id); it != textures_.end()) return it->second;
    Picture pic;
    std::string file = FileFor(key);
    if (!file.empty()) {
        auto& text = svg_[file];
        if (text.empty()) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        // Rasterise along the longer side: the natural size gives the shape, once per file.
        auto [at, fresh] = aspects_.try_emplace(file, 1.f);
        // If the natural size cannot be read, the proportion stays 1 and the picture is rendered
        // square.
        if (fresh) {
            SDL_RWops* probe = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            if (SDL_Surface* natural = IMG_LoadSizedSVG_RW(probe, 0, 0)) {
                if (natural->h > 0) at->second = static_cast<float>(natural->w) / natural->h;
                SDL_FreeSurface(natural);
            }
            SDL_RWclose(probe);
        }
        float aspect = at->second;
        // The longer side gets the full bucket: at 64, a proportion of 2 gives 64 by 32 and 0.5
        // gives 32 by 64. Neither side drops below one pixel.
        int w = aspect >= 1 ? size : std::max(1, static_cast<int>(size * aspect));
        int h = aspect >= 1 ? std::max(1, static_cast<int>(size / aspect)) : size;
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (s) {
            pic.texture = MakeTexture(r_, s);
            pic.aspect = aspect;
            SDL_FreeSurface(s);
            if (pic.texture) ++rasterised_;
        } else {
            eng::Log::Warn("Picture {}: {}", file, IMG_GetError());
        }
    }
    // Stored even without a texture, so a failed picture is not rendered again at this size.
    textures_[id] = pic;
    return pic;
}

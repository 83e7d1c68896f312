#pragma once
// Pictures by key: small SVG files under content/pictures/ (vector data, drawn by SDL_image's rasteriser)
// turned into textures at the size they are drawn, in steps, so a pulsing icon is not rasterised anew each
// frame. A key with no file goes through content/pictures/aliases.json (exact names, then words the key
// contains), so item and hero keys of the catalogue find the icon of their kind.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* r);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;
        /// Width over height of the picture.
        float aspect = 1;
    };
    /// The picture of a key rasterised for about `px` pixels along its longer side; texture null when the
    /// key names no picture.
    Picture Get(const std::string& key, int px);
    /// The key's exact alias (which may be a built-in "ui/..." shape), or the key itself.
    const std::string& Alias(const std::string& key);
    /// The SVG file a key resolves to (empty when none).
    std::string FileFor(const std::string& key);
    /// The pixel size a request of px is rasterised at.
    static int Bucket(int px);
    long long rasterised() const { return rasterised_; }

private:
    void LoadAliases();
    SDL_Renderer* r_;
    std::map<std::pair<std::string, int>, Picture> textures_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> svg_;
    std::map<std::string, float> aspects_;
    std::map<std::string, std::string> exact_;
    std::vector<std::pair<std::string, std::string>> contains_;
    std::set<std::string> warned_;
    bool aliasesLoaded_ = false;
    long long rasterised_ = 0;
};

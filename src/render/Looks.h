#pragma once
// The looks data (content/render/looks.json): how each look key a Visual or a particle emitter names is
// drawn, the ground and walls of each chapter, and the colours of the parts a figure's "Model" child may
// show. Read once; a missing or broken file leaves plain colours and says so in the log.
#include <SDL.h>

#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Json.h"

/// How one look is drawn.
struct Look {
    /// Figures: "hero", "walker", "runner", "heavy", "shield", "spitter", "boss". Things: "bullet", "ball",
    /// "drop", "parts", "medkit", "box", "block", "gate", "floor". Effects: "flash", "heal", "dust",
    /// "sparks", "splash", "lights", "coins", "explosion", "flame", "pilot", "charge", "cloud", "flies". On
    /// the floor: "portal", "smoke", "pool", "target", "marker".
    /// Anything else draws nothing.
    std::string shape = "walker";
    SDL_Color body{120, 120, 120, 255};
    SDL_Color skin{200, 180, 150, 255};
    SDL_Color accent{40, 40, 40, 255};
    /// The top of a box.
    SDL_Color top{160, 160, 160, 255};
    /// The glow on the floor under it (alpha 0: the main colour, faded).
    SDL_Color glow{0, 0, 0, 0};
    /// Glow radius in metres; the glow breathes when it pulses.
    float glowRadius = 1;
    bool glowPulse = false;
    float scale = 1;
    /// Blocks and gates: "wall" or "env", the chapter's colours.
    std::string palette;
    /// Effects drawn while their emitter is stopped too (a portal stays open).
    bool always = false;
    /// Colours by variant (a drop's grade).
    std::map<std::string, SDL_Color> variants;

    /// The main colour for a variant (the body when the look has no such variant).
    SDL_Color Variant(const std::string& v) const;
};

/// The ground and the walls of a chapter.
struct Palette {
    SDL_Color tileA{58, 64, 76, 255}, tileB{52, 58, 69, 255}, grout{40, 44, 53, 255};
    SDL_Color wallSide{86, 94, 112, 255}, wallTop{120, 130, 150, 255};
    SDL_Color envSide{110, 92, 70, 255}, envTop{146, 124, 96, 255};
    /// Tile edge in metres.
    float tile = 2;
};

class Looks {
public:
    /// Reads content/render/looks.json.
    Looks();
    /// Replaces what it holds with a looks document (what the constructor reads); throws on a malformed one.
    void Parse(const eng::Json& j);

    /// The look of a key; the data's fallback look for a key it does not know (null when it has none).
    const Look* Find(const std::string& key) const;
    /// The palette of a chapter (the base one for chapters the data does not name).
    const Palette& ForChapter(int chapter) const;
    /// The colour of a figure part ("BodyShirt", "HeadCap") or null.
    const SDL_Color* Skin(const std::string& part) const;

private:
    std::unordered_map<std::string, Look> looks_;
    std::string fallback_;
    std::map<int, Palette> palettes_;
    std::unordered_map<std::string, SDL_Color> skins_;
};

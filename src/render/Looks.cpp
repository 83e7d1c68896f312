/*
 * Reads the looks file into tables of looks, part colours and floor and wall palettes, and answers
 * lookups from them. The constructor loads the file, turning a failure into a warning, and Parse
 * fills the tables in order: palettes, skins, looks with their bases, then the reserved hue range.
 * The colour check comes last because it needs all of these. Lookups for looks and palettes have a
 * fallback, while a part without a colour gives null.
 */
#include "render/Looks.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Paths.h"
#include "render/FigurePainter.h"
#include "render/Painter.h"

namespace {

// A missing key or a value that is not a string gives def. Callers pass the value they already
// have, and this is how palettes and looks inherit what they leave out.
SDL_Color Hex(const eng::Json& j, const char* key, SDL_Color def) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return def;
    return ToSdl(eng::Color::FromHex(j[key].get<std::string>().c_str()));
}

Palette ParsePalette(const eng::Json& j, Palette p) {
    const eng::Json fl = j.value("floor", eng::Json::object());
    p.tileA = Hex(fl, "tileA", p.tileA);
    p.tileB = Hex(fl, "tileB", p.tileB);
    p.grout = Hex(fl, "grout", p.grout);
    // The floor is a lower limit on the tile size: 0.1 in the file becomes 0.25.
    p.tile = std::max(0.25f, fl.value("tile", p.tile));
    const eng::Json wall = j.value("wall", eng::Json::object());
    p.wallSide = Hex(wall, "side", p.wallSide);
    p.wallTop = Hex(wall, "top", p.wallTop);
    const eng::Json env = j.value("env", eng::Json::object());
    p.envSide = Hex(env, "side", p.envSide);
    p.envTop = Hex(env, "top", p.envTop);
    return p;
}

Look ParseLook(const eng::Json& r, Look l) {
    l.shape = r.value("shape", l.shape);
    l.body = Hex(r, "body", l.body);
    l.skin = Hex(r, "skin", l.skin);
    l.accent = Hex(r, "accent", l.accent);
    l.top = Hex(r, "top", l.top);
    l.glow = Hex(r, "glow", l.glow);
    l.glowRadius = r.value("glowRadius", l.glowRadius);
    l.glowPulse = r.value("glowPulse", l.glowPulse);
    l.scale = r.value("scale", l.scale);
    l.palette = r.value("palette", l.palette);
    l.always = r.value("always", l.always);
    l.ring = Hex(r, "ring", l.ring);
    const eng::Json variants = r.value("variants", eng::Json::object());
    // Variants are merged into those taken from the base: a repeated name gets the new colour and
    // the others stay.
    for (auto& [k, v] : variants.items())
        if (v.is_string()) l.variants[k] = ToSdl(eng::Color::FromHex(v.get<std::string>().c_str()));
    return l;
}

}  // namespace

SDL_Color Look::Variant(const std::string& v) const {
    if (!v.empty())
        if (auto it = variants.find(v); it != variants.end()) return it->second;
    // An unknown variant gets the body colour, just as an empty name does.
    return body;
}

Looks::Looks() {
    // Stored before the file is opened, so ForChapter has its palette 0 even when the file cannot
    // be read.
    palettes_[0] = Palette{};
    const std::string path = eng::Paths::Content("render/looks.json");
    try {
        if (!std::ifstream(path)) throw std::runtime_error(path + ": cannot be read; plain colours are used");
        Parse(eng::LoadJsonFile(path));
    } catch (const std::exception& e) {
        eng::Log::Warn("{}", e.what());
    }
}

void Looks::Parse(const eng::Json& j) {
    looks_.clear();
    skins_.clear();
    palettes_.clear();
    const Palette base = ParsePalette(j, Palette{});
    palettes_[0] = base;
    // Kept in a named variable because value() returns a copy, and items() only refers to the
    // object it is called on; that object has to outlive the loop.
    const eng::Json chapters = j.value("chapters", eng::Json::object());
    // Each chapter starts from the base palette and not from the chapter before, so it needs to
    // list only what differs.
    for (auto& [chapter, p] : chapters.items()) palettes_[std::atoi(chapter.c_str())] = ParsePalette(p, base);
    const eng::Json skins = j.value("skins", eng::Json::object());
    for (auto& [k, v] : skins.items())
        if (v.is_string()) skins_[k] = ToSdl(eng::Color::FromHex(v.get<std::string>().c_str()));
    fallback_ = j.value("fallback", std::string());
    // A look takes what it does not set from its "base", which may come later in the file.
    const eng::Json looks = j.value("looks", eng::Json::object());
    std::set<std::string> resolving;
    // Resolves a look after its base, by recursion, and keeps the result in looks_ so that a
    // shared base is parsed once. It is a std::function because the lambda has to call itself.
    std::function<const Look&(const std::string&)> resolve = [&](const std::string& key) -> const Look& {
        if (auto it = looks_.find(key); it != looks_.end()) return it->second;
        if (!looks.contains(key))
            throw std::runtime_error("looks: no look '" + key + "' to take a base from");
        // If A is based on B and B on A, the second visit to A finds it here but not yet in
        // looks_, and throws instead of recursing forever. A finished look never gets this far,
        // since looks_ answers first.
        if (!resolving.insert(key).second)
            throw std::runtime_error("looks." + key + ": its base leads back to it");
        const eng::Json& r = looks[key];
        Look l = r.contains("base") ? resolve(r["base"].get<std::string>()) : Look{};
        return looks_[key] = ParseLook(r, l);
    };
    for (auto& [key, r] : looks.items()) resolve(key);
    const eng::Json reserved = j.value("reserved", eng::Json::object());
    const eng::Json hues = reserved.value("hues", eng::Json::array());
    if (hues.is_array() && hues.size() == 2) {
        reservedHueMin_ = hues[0].get<float>();
        reservedHueMax_ = hues[1].get<float>();
        reservedSaturation_ = reserved.value("saturation", 0.25f);
    }
    for (const std::string& clash : HeroColourClashes())
        eng::Log::Warn("render/looks.json: {} wears the hero's colour", clash);
}

bool Looks::HeroColour(SDL_Color c) const {
    const float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    // Black is turned away before the division by hi. Colours with little saturation, such as
    // greys, are not counted as the hero's whatever their hue.
    if (hi <= 0 || (hi - lo) / hi < reservedSaturation_) return false;
    // The usual hue in degrees, by which channel is the largest. For (51, 102, 255) blue leads,
    // and 60 * (4 + (0.2 - 0.4) / 0.8) gives 225.
    float hue = hi == r   ? 60 * (g - b) / (hi - lo)
                : hi == g ? 60 * (2 + (b - r) / (hi - lo))
                          : 60 * (4 + (r - g) / (hi - lo));
    // Reds that lean to blue come out negative: (255, 0, 51) gives -12, which becomes 348.
    if (hue < 0) hue += 360;
    return hue >= reservedHueMin_ && hue <= reservedHueMax_;
}

std::vector<std::string> Looks::HeroColourClashes() const {
    std::vector<std::string> out;
    for (const auto& [key, l] : looks_) {
        // The hero may wear its own colour, and shapes that are not figures are left out.
        if (l.shape == "hero" || !FigurePainter::IsFigure(l.shape)) continue;
        if (HeroColour(l.body)) out.push_back("looks." + key + ".body");
        if (HeroColour(l.skin)) out.push_back("looks." + key + ".skin");
        if (HeroColour(l.accent)) out.push_back("looks." + key + ".accent");
    }
    for (const auto& [part, c] : skins_)
        if (HeroColour(c)) out.push_back("skins." + part);
    // Sorted so that the warnings come in the same order whatever order the tables are walked in.
    std::sort(out.begin(), out.end());
    return out;
}

const Look* Looks::Find(const std::string& key) const {
    // An empty key means no look at all and skips the fallback; an unknown key gets the fallback
    // look, or null if that is missing too. The pointer leads into looks_, so it does not survive
    // another Parse, which clears the table.
    if (key.empty()) return nullptr;
    if (auto it = looks_.find(key); it != looks_.end()) return &it->second;
    if (auto it = looks_.find(fallback_); it != looks_.end()) return &it->second;
    return nullptr;
}

const Palette& Looks::ForChapter(int chapter) const {
    auto it = palettes_.find(chapter);
    return it != palettes_.end() ? it->second : palettes_.at(0);
}

const SDL_Color* Looks::Skin(const std::string& part) const {
    auto it = skins_.find(part);
    // Null is a normal answer here: Rig then leaves the figure's colours as they are.
    return it == skins_.end() ? nullptr : &it->second;
}

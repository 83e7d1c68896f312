/*
 * Turns the style document into maps of colours, button looks and grade looks, and answers lookups
 * by name. Parse fills the palette before the buttons and grades, because ColorOf resolves their
 * colour names against it. Get keeps one parsed style for the whole run, so the references Button
 * and Grade return from it stay valid. An unknown colour or button style throws, while an unknown
 * grade still gets a look.
 */
#include "ui/UiStyle.h"

#include <cctype>
#include <fstream>

#include "engine/base/JsonFile.h"
#include "engine/base/Paths.h"

namespace {

// Accepts a '#' followed by 6 or 8 hex digits, hence the lengths 7 and 9: "#80ff00" passes, "#8f0"
// does not. The cast in the loop matters because isxdigit is undefined for negative char values.
bool IsHex(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

const UiStyle& UiStyle::Get() {
    // Initialised once, on the first call; if loading throws, the static stays unset and the next
    // call tries again.
    static const UiStyle style = [] {
        const std::string path = eng::Paths::Content("ui/style.json");
        eng::Json doc;
        try {
            doc = eng::LoadJsonFile(path);
        } catch (const eng::JsonError& e) {
            throw LayoutError(e.what());
        }
        return Parse(doc, path);
    }();
    return style;
}

UiStyle UiStyle::Parse(const eng::Json& doc, const std::string& source) {
    UiStyle s;
    if (!doc.is_object()) throw LayoutError(source + ": the style is not an object");
    // A missing palette counts as an empty one, so styles written with hex or array colours still
    // load.
    const eng::Json& palette = doc.contains("palette") ? doc["palette"] : eng::Json::object();
    for (const auto& [name, v] : palette.items()) {
        if (!v.is_string() || !IsHex(v.get<std::string>()))
            throw LayoutError(source + ": palette." + name + ": expected \"#rrggbb\" or \"#rrggbbaa\"");
        s.palette_[name] = eng::Color::FromHex(v.get<std::string>().c_str());
    }
    if (doc.contains("buttons"))
        for (const auto& [name, b] : doc["buttons"].items()) {
            const std::string where = source + ": buttons." + name;
            ButtonLook look;
            look.face = s.ColorOf(b.value("face", eng::Json("#808080")), where + ".face");
            look.edge = s.ColorOf(b.value("edge", eng::Json("#404040")), where + ".edge");
            look.text = s.ColorOf(b.value("text", eng::Json("#ffffff")), where + ".text");
            look.badge = b.value("badge", std::string());
            s.buttons_[name] = look;
        }
    if (doc.contains("grades"))
        for (const auto& [name, g] : doc["grades"].items()) {
            const std::string where = source + ": grades." + name;
            GradeLook look;
            look.color = s.ColorOf(g.value("color", eng::Json("#808080")), where + ".color");
            look.mark = g.value("mark", std::string());
            s.grades_[name] = look;
        }
    s.buttonEdge = doc.value("buttonEdge", 10.f);
    s.panelBorder = doc.value("panelBorder", 6.f);
    return s;
}

eng::Color UiStyle::ColorOf(const eng::Json& value, const std::string& where) const {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        eng::Color c;
        for (const eng::Json& x : value)
            if (!x.is_number()) throw LayoutError(where + ": colour parts must be numbers");
        c.r = value[0].get<float>();
        c.g = value[1].get<float>();
        c.b = value[2].get<float>();
        // Three parts mean opaque: [1, 0, 0] gets alpha 1.
        c.a = value.size() == 4 ? value[3].get<float>() : 1.f;
        return c;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Hex is tried before the palette, so a malformed code such as "#12345" is looked up as a
        // name and reported as an unknown colour.
        if (IsHex(s)) return eng::Color::FromHex(s.c_str());
        auto it = palette_.find(s);
        if (it != palette_.end()) return it->second;
        throw LayoutError(where + ": no colour named '" + s + "'");
    }
    throw LayoutError(where + ": expected a colour name, \"#rrggbb\" or [r, g, b, a]");
}

const UiStyle::ButtonLook& UiStyle::Button(const std::string& style, const std::string& where) const {
    auto it = buttons_.find(style);
    if (it == buttons_.end()) throw LayoutError(where + ": no button style '" + style + "'");
    return it->second;
}

const UiStyle::GradeLook& UiStyle::Grade(const std::string& grade) const {
    auto it = grades_.find(grade);
    if (it != grades_.end()) return it->second;
    // Static because a reference to it is returned; it serves only when the file defines no "gray"
    // either.
    static const GradeLook fallback{{0.7f, 0.72f, 0.75f, 1}, "I"};
    auto gray = grades_.find("gray");
    return gray != grades_.end() ? gray->second : fallback;
}

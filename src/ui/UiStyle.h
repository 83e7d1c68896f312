#pragma once
// The one look of the game's screens, from content/ui/style.json: named colours, button styles and the
// grade looks (a colour and a rank mark, so a grade reads without telling colours apart). Loaded once.
#include <map>
#include <stdexcept>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Math.h"

/// A layout or style file that cannot be used; the message names the file and the field.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class UiStyle {
public:
    struct ButtonLook {
        eng::Color face, edge, text;
        /// A small tag on the face ("AD" on buttons that show an ad); empty for none.
        std::string badge;
    };
    struct GradeLook {
        eng::Color color;
        std::string mark;
    };

    /// The style of content/ui/style.json, read on first use. Throws LayoutError when it is unusable.
    static const UiStyle& Get();
    /// Parses a style document; `source` names it in errors.
    static UiStyle Parse(const eng::Json& doc, const std::string& source);

    /// A palette name, "#rrggbb" / "#rrggbbaa", or [r, g, b, a] in 0..1. Throws LayoutError prefixed
    /// with `where` (the file and field asking).
    eng::Color ColorOf(const eng::Json& value, const std::string& where) const;
    eng::Color Named(const std::string& name) const { return ColorOf(name, "ui/style.json: palette"); }
    /// A button style; throws LayoutError naming `where` for an unknown one.
    const ButtonLook& Button(const std::string& style, const std::string& where) const;
    /// The look of a grade ("gray" ... "orange"); an unknown grade looks gray.
    const GradeLook& Grade(const std::string& grade) const;

    float buttonEdge = 10;
    float panelBorder = 6;

private:
    std::map<std::string, eng::Color> palette_;
    std::map<std::string, ButtonLook> buttons_;
    std::map<std::string, GradeLook> grades_;
};

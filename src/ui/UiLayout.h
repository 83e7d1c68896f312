#pragma once
// Screens as data: a layout file content/ui/<name>.json describes a widget tree (rectangles, panels,
// pictures, texts, buttons in the styles of UiStyle, grids) that a template builds onto its root; the
// code then binds the named widgets to its fields and buttons. A designer moves, resizes, recolours and
// recaptions widgets in the file; the code only needs the names. A missing widget or a bad field is a
// LayoutError naming the file and the widget.
//
// Node fields: "name" (required, unique in the file), "type" (group, panel, image, text, button, grid),
// "anchor" [x, y], "anchors" [xMin, yMin, xMax, yMax] (a band: size adds to the anchors' extent) or
// "stretch" true (with "inset"), "pivot", "pos", "size", "active", "children";
// images: "sprite", "color", "raycast", "fill" {"method", "amount", "origin", "clockwise"}, "button" (the
// picture itself takes taps as a button);
// texts: "text", "font", "bold", "color", "align" (left, center, right); buttons: "style", "text", "font",
// "icon"; panels: "color", "edge"; grids: "cell", "spacing", "columns". The root may carry "settings",
// values the code reads (prices, amounts) rather than widgets.
#include <functional>
#include <map>
#include <string>

#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "ui/UiStyle.h"

namespace eng {
class Text;
}

class UiLayout {
public:
    /// Builds content/ui/<name>.json onto root (root gets the layout root's rectangle and look).
    UiLayout(eng::GameObject& root, std::string name);
    /// Builds a layout document already in memory; `source` names it in errors.
    UiLayout(eng::GameObject& root, const eng::Json& doc, std::string source);

    /// The file, parsed once per run. Throws LayoutError.
    static const eng::Json& Load(const std::string& name);

    const std::string& name() const { return name_; }
    /// The widget named `widget` (hidden ones too); throws LayoutError when the layout has none.
    eng::GameObject& Object(const std::string& widget) const;
    /// A component of that widget; throws LayoutError when it has none.
    template <class T>
    T& Get(const std::string& widget) const {
        if (T* c = Object(widget).GetComponent<T>()) return *c;
        throw LayoutError(Source() + ": widget '" + widget + "' is not of the kind the screen needs");
    }
    /// The text of a text widget, or a button's caption.
    eng::Text& TextOf(const std::string& widget) const;
    /// Runs fn on every tap of the button widget.
    void OnClick(const std::string& widget, std::function<void()> fn) const;
    /// Calls target's method on every tap, while target lives.
    template <class C>
    void OnClick(const std::string& widget, C& target, void (C::*method)()) const {
        eng::Ref<C> ref(&target);
        OnClick(widget, [ref, method] {
            if (C* c = ref.Get()) (c->*method)();
        });
    }
    /// The root's "settings" object (empty when it has none).
    const eng::Json& settings() const;
    /// A setting, or `fallback` when absent; throws LayoutError for a value of the wrong type.
    template <class T>
    T Setting(const std::string& key, T fallback) const {
        const eng::Json& s = settings();
        if (!s.contains(key)) return fallback;
        try {
            return s.at(key).get<T>();
        } catch (const eng::Json::exception&) {
            throw LayoutError(Source() + ": settings." + key + ": wrong type");
        }
    }

private:
    std::string Source() const { return source_; }
    void Build(eng::GameObject& go, const eng::Json& node, const std::string& where, bool isRoot);
    /// The object being built on; the caller's, alive while the layout is used.
    eng::GameObject* root_;
    std::string name_;
    std::string source_;
    /// The layout document; owned by Load's cache (process lifetime) or by the caller.
    const eng::Json* doc_;
    std::map<std::string, eng::Ref<eng::GameObject>> widgets_;
};

/*
 * Builds a tree of UI objects from a JSON document and keeps a flat map from widget name to
 * object, through which a screen later finds its texts and buttons. Load reads and caches the
 * document, and the constructor passes it to Build, which checks a node's keys, places its
 * rectangle, adds the components of its type and then recurses into its children. The checks throw
 * LayoutError with the source and the widget in the message.
 */
#include "ui/UiLayout.h"

#include <fstream>
#include <memory>
#include <set>

#include "engine/base/JsonFile.h"
#include "engine/base/Paths.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// The keys a widget type accepts, built once on the first call. A new key must be added here as
// well as read in its builder, or Build refuses every layout that uses it. An unknown type gives
// the empty set.
const std::set<std::string>& AllowedKeys(const std::string& type) {
    static const std::map<std::string, std::set<std::string>> keys = [] {
        const std::set<std::string> common{"name", "type",    "anchor", "anchors", "pivot",    "pos",
                                           "size", "stretch", "inset",  "active",  "children", "about"};
        auto with = [&](std::initializer_list<const char*> extra) {
            std::set<std::string> s = common;
            for (const char* k : extra) s.insert(k);
            return s;
        };
        return std::map<std::string, std::set<std::string>>{
            {"group", common},
            {"panel", with({"color", "edge", "raycast"})},
            {"image", with({"sprite", "color", "raycast", "fill", "preserveAspect", "button"})},
            {"text", with({"text", "font", "bold", "color", "align", "autoSize"})},
            {"button", with({"style", "text", "font", "icon", "focus"})},
            {"grid", with({"cell", "spacing", "columns"})},
        };
    }();
    static const std::set<std::string> none;
    auto it = keys.find(type);
    return it == keys.end() ? none : it->second;
}

// Callers pass a null value for a missing key, so an absent key and a written null both give the
// fallback. The size is tested before the elements are read; [10, 20, 30] is refused.
eng::Vec2 Vec(const eng::Json& j, const std::string& where, eng::Vec2 fallback) {
    if (j.is_null()) return fallback;
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw LayoutError(where + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Only a missing key gives the fallback. Unlike in Vec, a written null counts as a wrong type and
// throws.
template <class T>
T Value(const eng::Json& node, const char* key, T fallback, const std::string& where) {
    if (!node.contains(key)) return fallback;
    try {
        return node.at(key).get<T>();
    } catch (const eng::Json::exception&) {
        throw LayoutError(where + "." + key + ": wrong type");
    }
}

// The root object may bring its own RectTransform, which is kept; a child fresh from CreateObject
// gets one here.
eng::RectTransform& Rect(eng::GameObject& go) {
    if (auto* rt = go.GetComponent<eng::RectTransform>()) return *rt;
    return go.AddComponent<eng::RectTransform>();
}

// Makes the inner parts of a widget, such as "Face" or "Label". They are not entered in the name
// map, so Object cannot find them and a layout may use the same names for its own widgets.
eng::GameObject& Child(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.AddComponent<eng::RectTransform>();
    return go;
}

// Offsets are measured from the parent's corners, so a margin is positive in offsetMin and
// negative in offsetMax: {10, 10} and {-10, -10} turn a 400 by 120 parent into a 380 by 100 child.
void Fill(eng::RectTransform& rt, eng::Vec2 offsetMin, eng::Vec2 offsetMax) {
    rt.Stretch();
    rt.setOffsetMin(offsetMin);
    rt.setOffsetMax(offsetMax);
}

// The first three are centred vertically; "top" is centred horizontally.
eng::TextAnchor Align(const std::string& a, const std::string& where) {
    if (a == "left") return eng::TextAnchor::MiddleLeft;
    if (a == "center") return eng::TextAnchor::MiddleCenter;
    if (a == "right") return eng::TextAnchor::MiddleRight;
    if (a == "top") return eng::TextAnchor::UpperCenter;
    throw LayoutError(where + ".align: expected left, center, right or top");
}

// The widget's own object carries the Button and an image in the edge colour. A face laid over it
// leaves a strip of that edge visible at the bottom, and icon, label and badge are children of the
// face so that they move with it on a press.
void BuildButton(eng::GameObject& go, const eng::Json& node, const std::string& where, const UiStyle& style) {
    const UiStyle::ButtonLook& look =
        style.Button(Value<std::string>(node, "style", "primary", where), where + ".style");
    const float edge = style.buttonEdge;
    auto& back = go.AddComponent<eng::Image>();
    back.color = look.edge;
    auto& button = go.AddComponent<eng::Button>();
    const std::string focus = Value<std::string>(node, "focus", "", where);
    // A misspelled value is refused here instead of being taken as no focus.
    if (!focus.empty() && focus != "first") throw LayoutError(where + ".focus: expected \"first\"");
    button.firstFocus = focus == "first";

    eng::GameObject& face = Child(go, "Face");
    auto& faceRect = *face.GetComponent<eng::RectTransform>();
    Fill(faceRect, {0, edge}, {0, 0});
    auto& faceImg = face.AddComponent<eng::Image>();
    faceImg.color = look.face;
    // With the face out of the way of raycasts, the pointer reaches the outer image on the object
    // that has the Button.
    faceImg.raycastTarget = false;

    // Used only to work out the icon's side; the rectangle itself was sized in Build. A button
    // without a size key is taken as 120 high here.
    const eng::Vec2 size = Vec(node.value("size", eng::Json()), where + ".size", {400, 120});
    // Equal to the right margin of the label, so a button without an icon has its text area
    // centred.
    float textLeft = 16;
    if (node.contains("icon")) {
        // For a height of 120 and an edge of 10 the side is 120 - 10 - 34 = 76. The icon then
        // spans 22 to 98, and the label starts at 76 + 34 = 110, which leaves a gap of 12. Low
        // buttons still get a side of 10.
        const float side = std::max(10.f, size.y - edge - 34);
        eng::GameObject& icon = Child(face, "Icon");
        auto& rt = *icon.GetComponent<eng::RectTransform>();
        rt.SetAnchor({0, 0.5f}, {0, 0.5f});
        rt.setAnchoredPosition({22, 0});
        rt.sizeDelta = {side, side};
        auto& img = icon.AddComponent<eng::Image>();
        img.sprite = Value<std::string>(node, "icon", "", where);
        img.preserveAspect = true;
        img.raycastTarget = false;
        textLeft = side + 34;
    }
    eng::GameObject& label = Child(face, "Label");
    Fill(*label.GetComponent<eng::RectTransform>(), {textLeft, 6}, {-16, -6});
    auto& text = label.AddComponent<eng::Text>(Value<std::string>(node, "text", "", where));
    text.fontSize = Value<float>(node, "font", 46, where);
    text.bold = true;
    text.color = look.text;
    text.autoSize = true;
    text.minFontSize = 24;

    if (!look.badge.empty()) {
        eng::GameObject& badge = Child(face, "Badge");
        auto& rt = *badge.GetComponent<eng::RectTransform>();
        // Anchor and pivot are both the upper right corner, so the negative position moves the
        // badge inward from it.
        rt.SetAnchor({1, 1}, {1, 1});
        rt.setAnchoredPosition({-10, -8});
        rt.sizeDelta = {66, 38};
        auto& img = badge.AddComponent<eng::Image>();
        img.color = {0, 0, 0, 0.55f};
        img.raycastTarget = false;
        eng::GameObject& tag = Child(badge, "BadgeText");
        Fill(*tag.GetComponent<eng::RectTransform>(), {0, 0}, {0, 0});
        auto& t = tag.AddComponent<eng::Text>(look.badge);
        t.fontSize = 26;
        t.bold = true;
    }

    // The face sinks onto its edge while held, so the button reads as pressed.
    eng::Ref<eng::RectTransform> faceRef(&faceRect);
    // Both offsets drop by edge - 2, so the face moves without changing its height: with an edge
    // of 10 its bottom goes from 10 to 2 and its top from 0 to -8. The handlers hold a Ref and
    // test it because the face may be gone when they run.
    button.onPointerDown.Subscribe([faceRef, edge] {
        if (eng::RectTransform* f = faceRef.Get()) {
            f->setOffsetMin({0, 2});
            f->setOffsetMax({0, -(edge - 2)});
        }
    });
    button.onPointerUp.Subscribe([faceRef, edge] {
        if (eng::RectTransform* f = faceRef.Get()) {
            // These must stay the offsets the face was built with, or the button would not return
            // to its resting place.
            f->setOffsetMin({0, edge});
            f->setOffsetMax({0, 0});
        }
    });
}

// Draws the border as a full-size image with a smaller face on top, inset by panelBorder on each
// side.
void BuildPanel(eng::GameObject& go, const eng::Json& node, const std::string& where, const UiStyle& style) {
    auto& edge = go.AddComponent<eng::Image>();
    edge.color = style.ColorOf(node.value("edge", eng::Json("panelEdge")), where + ".edge");
    // The raycast key acts on this outer image alone, as the face takes no hits. It is on by
    // default, whereas a plain image has it off.
    edge.raycastTarget = Value<bool>(node, "raycast", true, where);
    // Created before Build adds the listed children, so it comes first among the siblings.
    eng::GameObject& face = Child(go, "PanelFace");
    const float b = style.panelBorder;
    Fill(*face.GetComponent<eng::RectTransform>(), {b, b}, {-b, -b});
    auto& img = face.AddComponent<eng::Image>();
    img.color = style.ColorOf(node.value("color", eng::Json("panel")), where + ".color");
    img.raycastTarget = false;
}

void BuildImage(eng::GameObject& go, const eng::Json& node, const std::string& where, const UiStyle& style) {
    auto& img = go.AddComponent<eng::Image>();
    img.sprite = Value<std::string>(node, "sprite", "", where);
    img.color = node.contains("color") ? style.ColorOf(node["color"], where + ".color") : eng::Color::White();
    img.raycastTarget = Value<bool>(node, "raycast", false, where);
    img.preserveAspect = Value<bool>(node, "preserveAspect", false, where);
    // A picture that is itself the button (a tab, a tile, an arrow, a full-screen catcher).
    if (Value<bool>(node, "button", false, where)) {
        // Overrides the raycast key, even a false one, because the button needs the pointer hits.
        img.raycastTarget = true;
        go.AddComponent<eng::Button>();
    }
    if (node.contains("fill")) {
        // The key's presence is what makes the image a filled one. An empty object gives a radial
        // fill with amount 1, origin 0 and clockwise direction.
        const eng::Json& f = node["fill"];
        const std::string fw = where + ".fill";
        const std::string method = Value<std::string>(f, "method", "radial", fw);
        img.type = eng::Image::Type::Filled;
        if (method == "radial")
            img.fillMethod = eng::Image::FillMethod::Radial360;
        else if (method == "horizontal")
            img.fillMethod = eng::Image::FillMethod::Horizontal;
        else if (method == "vertical")
            img.fillMethod = eng::Image::FillMethod::Vertical;
        else
            throw LayoutError(fw + ".method: expected radial, horizontal or vertical");
        img.fillAmount = Value<float>(f, "amount", 1, fw);
        img.fillOrigin = Value<int>(f, "origin", 0, fw);
        img.fillClockwise = Value<bool>(f, "clockwise", true, fw);
    }
}

void BuildText(eng::GameObject& go, const eng::Json& node, const std::string& where, const UiStyle& style) {
    auto& t = go.AddComponent<eng::Text>(Value<std::string>(node, "text", "", where));
    t.fontSize = Value<float>(node, "font", 44, where);
    t.bold = Value<bool>(node, "bold", false, where);
    // The fallback is the name of a style colour, so it goes through the same lookup as a colour
    // written in the layout.
    t.color = style.ColorOf(node.value("color", eng::Json("text")), where + ".color");
    t.alignment = Align(Value<std::string>(node, "align", "center", where), where);
    t.autoSize = Value<bool>(node, "autoSize", true, where);
    t.minFontSize = 20;
}

void BuildGrid(eng::GameObject& go, const eng::Json& node, const std::string& where) {
    auto& g = go.AddComponent<eng::GridLayoutGroup>();
    g.cellSize = Vec(node.value("cell", eng::Json()), where + ".cell", {200, 200});
    g.spacing = Vec(node.value("spacing", eng::Json()), where + ".spacing", {0, 0});
    // The column count is fixed and the rows follow from the children: seven children in the
    // default three columns take three rows.
    g.constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = Value<int>(node, "columns", 3, where);
    g.childAlignment = eng::GridLayoutGroup::Alignment::UpperCenter;
}

}  // namespace

// A document is read once per name and kept until the program ends, so later changes to the file
// are not seen. The references handed out stay valid, which UiLayout relies on by keeping a
// pointer to the document.
const eng::Json& UiLayout::Load(const std::string& name) {
    static std::map<std::string, std::unique_ptr<eng::Json>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return *it->second;
    const std::string path = eng::Paths::Content("ui/" + name + ".json");
    auto doc = std::make_unique<eng::Json>();
    try {
        *doc = eng::LoadJsonFile(path);
    } catch (const eng::JsonError& e) {
        // Thrown before anything enters the cache, so the next call for this name tries the file
        // again.
        throw LayoutError(e.what());
    }
    return *cache.emplace(name, std::move(doc)).first->second;
}

UiLayout::UiLayout(eng::GameObject& root, std::string name)
    : UiLayout(root, Load(name), "content/ui/" + name + ".json") {
    // The other constructor has finished by now, so name may be moved. It replaces the source path
    // stored there: "menu" instead of "content/ui/menu.json".
    name_ = std::move(name);
}

// Only the address of doc is kept and settings() reads it later, so the document must outlive the
// layout.
UiLayout::UiLayout(eng::GameObject& root, const eng::Json& doc, std::string source)
    : root_(&root), name_(source), source_(std::move(source)), doc_(&doc) {
    if (!doc.is_object()) throw LayoutError(source_ + ": a layout is an object");
    const std::string rootName = doc.value("name", std::string("root"));
    // Entered before Build, so that no child can take the root's name and Object finds the root
    // like any other widget.
    widgets_[rootName] = &root;
    Build(root, doc, rootName, true);
}

// Works from the outside in: keys are checked first, then the rectangle is placed, then the type's
// components are added, and the children come after that.
void UiLayout::Build(eng::GameObject& go, const eng::Json& node, const std::string& where, bool isRoot) {
    const std::string at = source_ + ": " + where;
    if (!node.is_object()) throw LayoutError(at + ": a widget is an object");
    const std::string type = Value<std::string>(node, "type", "group", at);
    const std::set<std::string>& allowed = AllowedKeys(type);
    // Known types have at least the common keys, so an empty set can only mean an unknown type.
    if (allowed.empty()) throw LayoutError(at + ".type: unknown widget type '" + type + "'");
    // Catches misspelled keys, such as "colour" on a text, that would otherwise silently leave a
    // default in place. "settings" is accepted on the root alone.
    for (const auto& [key, v] : node.items())
        if (!allowed.count(key) && !(isRoot && key == "settings"))
            throw LayoutError(at + "." + key + ": not a field of a " + type);

    eng::RectTransform& rt = Rect(go);
    // The three ways to place a rectangle exclude each other in this order: stretch, anchors,
    // anchor. With stretch set, anchor, pivot, pos and size have no effect on the rectangle.
    if (Value<bool>(node, "stretch", false, at)) {
        const float inset = Value<float>(node, "inset", 0, at);
        Fill(rt, {inset, inset}, {-inset, -inset});
    } else if (node.contains("anchors")) {
        // A band along a side: [xMin, yMin, xMax, yMax]; size is what the rectangle adds to the anchors.
        const eng::Json& a = node["anchors"];
        if (!a.is_array() || a.size() != 4)
            throw LayoutError(at + ".anchors: expected [xMin, yMin, xMax, yMax]");
        for (const eng::Json& x : a)
            if (!x.is_number()) throw LayoutError(at + ".anchors: expected [xMin, yMin, xMax, yMax]");
        // With anchors [0, 1, 1, 1], size [0, 120] and pivot [0.5, 1] the widget is a strip along
        // the parent's top edge, as wide as the parent and 120 high.
        rt.anchorMin = {a[0].get<float>(), a[1].get<float>()};
        rt.anchorMax = {a[2].get<float>(), a[3].get<float>()};
        rt.pivot = Vec(node.value("pivot", eng::Json()), at + ".pivot", {0.5f, 0.5f});
        rt.sizeDelta = Vec(node.value("size", eng::Json()), at + ".size", {0, 0});
        rt.setAnchoredPosition(Vec(node.value("pos", eng::Json()), at + ".pos", {0, 0}));
    } else {
        const eng::Vec2 anchor = Vec(node.value("anchor", eng::Json()), at + ".anchor", {0.5f, 0.5f});
        const eng::Vec2 pivot = Vec(node.value("pivot", eng::Json()), at + ".pivot", {0.5f, 0.5f});
        rt.SetAnchor(anchor, pivot);
        rt.setAnchoredPosition(Vec(node.value("pos", eng::Json()), at + ".pos", {0, 0}));
        // Without a size key the rectangle keeps the size it has, which matters for a root that
        // comes with its own.
        rt.sizeDelta = Vec(node.value("size", eng::Json()), at + ".size", rt.sizeDelta);
    }

    const UiStyle& style = UiStyle::Get();
    // A group matches no branch: it is a bare rectangle that holds children.
    if (type == "panel")
        BuildPanel(go, node, at, style);
    else if (type == "image")
        BuildImage(go, node, at, style);
    else if (type == "text")
        BuildText(go, node, at, style);
    else if (type == "button")
        BuildButton(go, node, at, style);
    else if (type == "grid")
        BuildGrid(go, node, at);

    if (node.contains("children")) {
        const eng::Json& children = node["children"];
        if (!children.is_array()) throw LayoutError(at + ".children: expected a list");
        for (const eng::Json& c : children) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
                throw LayoutError(at + ".children: every widget needs a \"name\"");
            const std::string name = c["name"].get<std::string>();
            // Names share one map for the whole layout, so two panels cannot each have a "Title".
            // The test comes before CreateObject, so a repeated name makes no object.
            if (widgets_.count(name)) throw LayoutError(source_ + ": the name '" + name + "' is used twice");
            eng::GameObject& child = go.scene().CreateObject(name, &go.transform());
            // Registered before the recursion, so a descendant that repeats this name is refused
            // as well.
            widgets_[name] = &child;
            Build(child, c, name, false);
        }
    }
    // Comes last, so the widget's components and children are all in place before it is switched
    // off.
    if (!Value<bool>(node, "active", true, at)) go.SetActive(false);
}

// An entry whose object tests as null is refused in the same way as a name the layout does not
// have.
eng::GameObject& UiLayout::Object(const std::string& widget) const {
    auto it = widgets_.find(widget);
    if (it == widgets_.end() || !it->second) throw LayoutError(source_ + ": no widget '" + widget + "'");
    return *it->second;
}

// The widget's own Text wins over one further down. A button has none itself, so its name leads to
// the label in its face, which BuildButton creates before the badge text.
eng::Text& UiLayout::TextOf(const std::string& widget) const {
    eng::GameObject& go = Object(widget);
    if (auto* t = go.GetComponent<eng::Text>()) return *t;
    if (auto* t = go.GetComponentInChildren<eng::Text>(true)) return *t;
    throw LayoutError(source_ + ": widget '" + widget + "' has no text");
}

// Adds fn to the button's subscribers, so calling this twice for one widget makes both functions
// run on a click.
void UiLayout::OnClick(const std::string& widget, std::function<void()> fn) const {
    Get<eng::Button>(widget).onClick.Subscribe(std::move(fn));
}

// The shared empty object lets a layout without the key still return a reference. Build accepts
// "settings" without looking inside, so the reader has to check the values.
const eng::Json& UiLayout::settings() const {
    static const eng::Json empty = eng::Json::object();
    return doc_->contains("settings") ? (*doc_)["settings"] : empty;
}

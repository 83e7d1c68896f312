/*
 * Adds the console's "ui" command, which reads and taps the current scene's widgets by name path.
 * The handler picks a branch by the first argument; each branch but tree turns the rest of the
 * line into a widget through Widget, then answers with JSON. Failures leave as ConsoleError,
 * including an ambiguous path reported by the lookup. Click and rect run a layout first, so they
 * work with the widgets' present places.
 */
#include "engine/ui/UiCommands.h"

#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

UiSystem& Ui() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) throw ConsoleError("the scene has no UI");
    return *ui;
}

// The rest of the line as one path: a JSON string, or bare words joined by spaces.
std::string PathArg(const std::vector<std::string>& args) {
    if (args.size() < 2) throw ConsoleError("usage: ui " + args[0] + " PATH");
    if (args.size() == 2) {
        // Quotes let a path hold what bare words would lose, such as two spaces in a row. A token
        // that parses to something other than a string, such as 12, is used as typed.
        Json j = Console::ParseToken(args[1]);
        return j.is_string() ? j.get<std::string>() : args[1];
    }
    std::string p;
    for (size_t i = 1; i < args.size(); ++i) p += (i > 1 ? " " : "") + args[i];
    return p;
}

GameObject& Widget(const std::vector<std::string>& args) {
    std::string path = PathArg(args);
    GameObject* w = nullptr;
    // FindWidget returns null for no match but throws when several widgets fit, so both cases
    // become console errors here, the second with its list of candidates.
    try {
        w = Ui().FindWidget(path);
    } catch (const std::runtime_error& e) {
        throw ConsoleError(e.what());
    }
    if (!w) throw ConsoleError("no widget '" + path + "'");
    return *w;
}

Json Click(GameObject& w) {
    std::string path = UiSystem::PathOf(w);
    if (!w.activeInHierarchy()) throw ConsoleError("'" + path + "' is hidden");
    auto* b = w.GetComponent<Button>();
    // The path may name a part of the button, such as its label, so the nearest button above it is
    // taken.
    if (!b) b = w.GetComponentInParent<Button>();
    if (!b) throw ConsoleError("'" + path + "' is not a button");
    if (!b->IsInteractable()) throw ConsoleError("'" + path + "' is not interactable");
    Ui().Layout();
    // A tap reaches only what the player could tap: a popup or backdrop over the button takes it.
    auto* rt = b->GetComponent<RectTransform>();
    if (rt) {
        UiHit hit = Ui().HitTest(rt->ScreenRect().center());
        // The receiver is compared, not the widget: a label on the button is hit first, yet its
        // tap goes to the button and passes. When the test finds no widget at all, the tap is
        // still sent.
        if (hit.widget && hit.receiver != &b->gameObject())
            throw ConsoleError("'" + path + "' is covered by '" + UiSystem::PathOf(*hit.widget) + "'");
    }
    Ui().Tap(b->gameObject(), rt ? rt->ScreenRect().center() : Vec2{});
    return nullptr;
}

Json Vec(Vec2 v) {
    return Json::array({v.x, v.y});
}

// Where a widget sits: what its layout asks for and the rectangle that comes of it on its canvas.
Json RectOf(GameObject& w) {
    auto* rt = w.GetComponent<RectTransform>();
    if (!rt) throw ConsoleError("'" + UiSystem::PathOf(w) + "' has no rectangle");
    Ui().Layout();
    const Rect screen = rt->ScreenRect();
    Json j{
        {"anchorMin", Vec(rt->anchorMin)},
        {"anchorMax", Vec(rt->anchorMax)},
        {"pivot", Vec(rt->pivot)},
        {"anchoredPosition", Vec(rt->anchoredPosition())},
        {"sizeDelta", Vec(rt->sizeDelta)},
        {"size", Vec(rt->size())},
        {"screen", {{"x", screen.x}, {"y", screen.y}, {"width", screen.width}, {"height", screen.height}}}};
    // The same rectangle in canvas units from the canvas' lower-left corner.
    for (Transform* t = &w.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->overScreen()) {
            // Both corners are converted and the size is their difference: if x 100 and 300 map to
            // 50 and 150, the width is 100. With no such canvas above the widget, the "canvas" key
            // is left out.
            const Vec2 a = c->ScreenToCanvas(screen.min()), b = c->ScreenToCanvas(screen.max());
            j["canvas"] = {{"x", a.x}, {"y", a.y}, {"width", b.x - a.x}, {"height", b.y - a.y}};
            break;
        }
    return j;
}

}  // namespace

void RegisterUiCommands(Console& c) {
    c.AddCommand("ui", [](const std::vector<std::string>& args) -> Json {
        if (args.empty())
            throw ConsoleError("usage: ui tree [all] | click PATH | text PATH | visible PATH | rect PATH");
        const std::string& sub = args[0];
        if (sub == "tree") {
            if (args.size() > 1 && args[1] != "all") throw ConsoleError("usage: ui tree [all]");
            UiSystem* ui = UiSystem::Current();
            // A scene without UI gives an empty array here, where the other subcommands raise an
            // error.
            return ui ? ui->Tree(args.size() > 1) : Json::array();
        }
        if (sub == "click") return Click(Widget(args));
        if (sub == "visible") return Widget(args).activeInHierarchy();
        if (sub == "rect") return RectOf(Widget(args));
        if (sub == "text") {
            GameObject& w = Widget(args);
            auto* t = w.GetComponent<Text>();
            if (!t) t = w.GetComponentInChildren<Text>(true);
            if (!t) throw ConsoleError("'" + UiSystem::PathOf(w) + "' has no text");
            return t->text;
        }
        throw ConsoleError("unknown ui command: " + sub);
    });
}

}  // namespace eng

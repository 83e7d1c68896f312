/*
 * Builds a page of rows from the layout's settings, each with a name and a text whose placeholders
 * are replaced by current values. MakeTemplate walks the rows, Fill expands each "how" text, and
 * Binding, Joined and MoveKeys turn the bindings into readable names. The texts are made while the
 * page is built, so a page that is already open doesn't follow a key rebound later.
 */
#include "ui/settings/ControlsScreen.h"

#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiLayout.h"
#include "ui/settings/SettingsPopup.h"

namespace {

// Null means there is no such action: Fill then shows a dash, and MakeTemplate leaves out a row
// that needs it.
const eng::ActionBinding* Binding(const std::string& action) {
    for (const auto& b : eng::Input::bindings())
        if (b.action == action) return &b;
    return nullptr;
}

// "P" and "Pause" give "P / Pause"; an empty list gives "-", so an action without keys still shows
// something.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " / ") + p;
    return out.empty() ? std::string("-") : out;
}

std::string MoveKeys() {
    std::vector<std::string> sets = eng::GameSettings::Current().SteeringSets();
    for (std::string& set : sets)
        if (set == "Arrows") set = "the arrows";
    return Joined(sets);
}

}  // namespace

// Copies plain text and replaces each token in turn. "Stop: {keys:pause}." copies "Stop: ", adds
// the names of the keys bound to "pause", and goes on after the closing brace with ".".
std::string ControlsScreen::Fill(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        // When no opening brace is left, close takes over npos from open, so this one test also
        // covers a brace that is never closed. In both cases the rest is copied as it stands.
        if (close == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string token = text.substr(open + 1, close - open - 1);
        if (token == "move") {
            out += MoveKeys();
        } else if (token == "heal") {
            out += std::to_string(Config::useHealKitWhenHpBelowPercent);
        } else if (token.rfind("keys:", 0) == 0 || token.rfind("pad:", 0) == 0) {
            const bool pad = token[0] == 'p';
            std::vector<std::string> names;
            if (const eng::ActionBinding* b = Binding(token.substr(token.find(':') + 1))) {
                if (pad)
                    for (auto g : b->buttons) names.push_back(eng::ButtonLabel(g));
                else
                    for (auto k : b->keys) names.push_back(eng::KeyLabel(k));
            }
            out += Joined(names);
        } else {
            // An unknown token goes back with its braces, so a misspelt one can be seen on the
            // page.
            out += "{" + token + "}";
        }
        i = close + 1;
    }
    return out;
}

eng::GameObject& ControlsScreen::Open(eng::Transform& canvas) {
    return SettingsPopup::Open(canvas, MakeTemplate());
}

eng::Template ControlsScreen::MakeTemplate() {
    return eng::Template("ControlsScreen", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/controls");
        SettingsPopup::Animate(root);
        auto& screen = root.AddComponent<ControlsScreen>();
        layout.OnClick("closeButton", screen, &ControlsScreen::CloseClick);
        layout.OnClick("okButton", screen, &ControlsScreen::CloseClick);
        const float top = layout.Setting<float>("rowTop", -210), step = layout.Setting<float>("rowStep", 150);
        float y = top;
        for (const eng::Json& row : layout.settings().value("rows", eng::Json::array())) {
            const std::string needs = row.value("needs", std::string());
            // Skipped before y moves on, so no gap is left. With the default spacing, if the
            // second of three rows is left out, the third stands at -360, right below the first at
            // -210.
            if (!needs.empty() && !Binding(needs)) continue;
            const std::string what = row.value("what", std::string());
            eng::Json doc = {{"name", "row_" + what},
                             {"type", "group"},
                             {"anchor", {0.5f, 1}},
                             {"pos", {0, y}},
                             {"size", {880, step - 12}}};
            doc["children"].push_back({{"name", "what"},
                                       {"type", "text"},
                                       {"anchor", {0, 0.5f}},
                                       {"pivot", {0, 0.5f}},
                                       {"size", {210, step - 20}},
                                       {"text", what},
                                       {"font", 40},
                                       {"bold", true},
                                       {"color", "title"},
                                       {"align", "left"}});
            doc["children"].push_back({{"name", "how"},
                                       {"type", "text"},
                                       {"anchor", {1, 0.5f}},
                                       {"pivot", {1, 0.5f}},
                                       {"size", {650, step - 20}},
                                       {"text", Fill(row.value("how", std::string()))},
                                       {"font", 34},
                                       {"align", "left"}});
            eng::GameObject& go =
                root.scene().CreateObject("row_" + what, &layout.Object("rows").transform());
            UiLayout(go, doc, "controls: " + what);
            y -= step;
        }
    });
}

void ControlsScreen::CloseClick() {
    SettingsPopup::Close(gameObject());
}

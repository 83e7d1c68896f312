/*
 * Builds the settings screen from a layout and edits the shared GameSettings in place. Each change
 * is written to GameSettings::Current, followed by Commit and by Refresh, which repaints rows and
 * binding cells from the settings. Rebinding runs in steps: BeginRebind sets waiting_ and captures
 * a press, Take judges it, and then either Assign stores the code or asking_, holder_ and
 * askedCode_ keep a question until UseHere or Keep answers it. Changing the page or closing the
 * screen ends the capture.
 */
#include "ui/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/settings/ControlsScreen.h"
#include "ui/settings/SettingsPopup.h"

using eng::GameSettings;
using eng::Json;

namespace {

// The index ties pages_, tabs_ and the layout's names together: index 1 is "keys", with "keysPage"
// and "keysTab". ShowPage and ResetKeys go by the same strings.
const char* const kPages[3] = {"game", "keys", "pad"};

// A binding's list of codes (keys or pad buttons as ints), read or written through one place.
std::vector<int> Codes(const SettingsScreen::Target& t) {
    const GameSettings& s = GameSettings::Current();
    std::vector<int> out;
    // A non-empty move picks the steering keys and leaves action and pad unread; otherwise action
    // names the binding and pad chooses its buttons or its keys. A name that isn't found gives an
    // empty list.
    if (!t.move.empty()) {
        auto it = s.moveKeys.find(t.move);
        if (it != s.moveKeys.end())
            for (eng::Key k : it->second) out.push_back(static_cast<int>(k));
        return out;
    }
    for (const auto& b : s.bindings)
        if (b.action == t.action) {
            if (t.pad)
                for (eng::GamepadButton g : b.buttons) out.push_back(static_cast<int>(g));
            else
                for (eng::Key k : b.keys) out.push_back(static_cast<int>(k));
        }
    return out;
}

// Replaces the target's whole list, whatever its slot. It does not Commit; that is left to the
// caller, so UseHere can change two bindings under one Commit.
void SetCodes(const SettingsScreen::Target& t, const std::vector<int>& codes) {
    GameSettings& s = GameSettings::Current();
    if (!t.move.empty()) {
        auto& keys = s.moveKeys[t.move];
        keys.clear();
        for (int c : codes) keys.push_back(static_cast<eng::Key>(c));
        return;
    }
    for (auto& b : s.bindings)
        if (b.action == t.action) {
            if (t.pad) {
                b.buttons.clear();
                for (int c : codes) b.buttons.push_back(static_cast<eng::GamepadButton>(c));
            } else {
                b.keys.clear();
                for (int c : codes) b.keys.push_back(static_cast<eng::Key>(c));
            }
        }
}

std::string CodeLabel(bool pad, int code) {
    return pad ? eng::ButtonLabel(static_cast<eng::GamepadButton>(code))
               : eng::KeyLabel(static_cast<eng::Key>(code));
}

bool HasAction(const std::string& action) {
    const auto& b = GameSettings::Current().bindings;
    return std::any_of(b.begin(), b.end(), [&](const eng::ActionBinding& x) { return x.action == action; });
}

std::string SizeKey(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// The pivot takes the anchor's x, so x counts from the edge the text hangs on: anchor {1, 0.5}
// with x 0 puts the box's right edge on the parent's right edge. The pivot's y stays 0.5 even
// where anchor.y is 1, as for the pad note.
Json Text(const std::string& name, eng::Vec2 anchor, float x, eng::Vec2 size, const std::string& text,
          float font, const char* align, const char* color = "text", bool bold = false) {
    return {{"name", name},
            {"type", "text"},
            {"anchor", {anchor.x, anchor.y}},
            {"pivot", {anchor.x, 0.5f}},
            {"pos", {x, 0}},
            {"size", {size.x, size.y}},
            {"text", text},
            {"font", font},
            {"align", align},
            {"color", color},
            {"bold", bold}};
}

Json Button(const std::string& name, float x, eng::Vec2 size, const std::string& text, float font) {
    return {{"name", name},       {"type", "button"}, {"style", "secondary"},     {"anchor", {1, 0.5f}},
            {"pivot", {1, 0.5f}}, {"pos", {x, 0}},    {"size", {size.x, size.y}}, {"text", text},
            {"font", font}};
}

// A slider made of a track, the bar that grows with the value and a round handle.
eng::Slider& MakeSlider(eng::GameObject& track) {
    const UiStyle& style = UiStyle::Get();
    auto& slider = track.AddComponent<eng::Slider>();
    eng::GameObject& fill = track.scene().CreateObject("Fill", &track.transform());
    auto& fillRect = fill.AddComponent<eng::RectTransform>();
    fillRect.Stretch();
    auto& fillImg = fill.AddComponent<eng::Image>();
    fillImg.sprite = "ui/pill";
    fillImg.color = style.Button("primary", "settings slider").face;
    // Neither this bar nor the handle takes raycasts, so a press on them reaches the track, which
    // carries the Slider.
    fillImg.raycastTarget = false;
    eng::GameObject& handle = track.scene().CreateObject("Handle", &track.transform());
    auto& handleRect = handle.AddComponent<eng::RectTransform>();
    handleRect.SetAnchor({0, 0.5f}, {0.5f, 0.5f});
    handleRect.sizeDelta = {64, 64};
    auto& handleImg = handle.AddComponent<eng::Image>();
    handleImg.sprite = "ui/circle";
    handleImg.color = style.Named("text");
    handleImg.raycastTarget = false;
    slider.fillRect = &fillRect;
    slider.handleRect = &handleRect;
    return slider;
}

}  // namespace

// Names one cell; BuildBindingRow uses it for the button, its click and its text. The second slot
// of the "pause" keys is "keys_pause_1", and the pad prefix tells the same action's pad cells
// apart.
std::string SettingsScreen::CellName(const Target& t) {
    return std::string(t.pad ? "pad_" : "keys_") + (t.move.empty() ? t.action : t.move) + "_" +
           std::to_string(t.slot);
}

// Falls back to the raw name because Holder also finds bindings that have no row here, such as an
// action that Build left out.
std::string SettingsScreen::LabelOf(const Target& t) const {
    for (const auto& list : {&moves_, &actions_})
        for (const auto& [key, label] : *list)
            if (key == (t.move.empty() ? t.action : t.move)) return label;
    return t.move.empty() ? t.action : t.move;
}

eng::GameObject& SettingsScreen::Open(eng::Transform& canvas) {
    return SettingsPopup::Open(canvas, MakeTemplate());
}

eng::Template SettingsScreen::MakeTemplate() {
    return eng::Template("SettingsScreen", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/settings");
        SettingsPopup::Animate(root);
        auto& screen = root.AddComponent<SettingsScreen>();
        screen.Build(layout);
    });
}

// The order matters: pages_ are looked up before rows are put on them, moves_ and actions_ are
// filled before the loops that turn them into rows, and Refresh runs once the rows and cells
// exist.
void SettingsScreen::Build(UiLayout& layout) {
    for (int i = 0; i < 3; ++i) {
        pages_[i] = &layout.Object(std::string(kPages[i]) + "Page");
        tabs_[i] = &layout.Object(std::string(kPages[i]) + "Tab");
        const std::string page = kPages[i];
        // The callback holds a Ref and looks the screen up when it runs, so a click after the
        // screen is gone does nothing.
        eng::Ref<SettingsScreen> self(this);
        layout.OnClick(std::string(kPages[i]) + "Tab", [self, page] {
            if (SettingsScreen* s = self.Get()) s->ShowPage(page);
        });
    }
    message_ = &layout.Object("message");
    useHere_ = &layout.Object("useHereButton");
    keep_ = &layout.Object("keepButton");
    reset_ = &layout.Object("resetButton");
    layout.OnClick("closeButton", *this, &SettingsScreen::CloseClick);
    layout.OnClick("controlsButton", *this, &SettingsScreen::OpenControls);
    layout.OnClick("resetButton", *this, &SettingsScreen::ResetKeys);
    layout.OnClick("useHereButton", *this, &SettingsScreen::UseHere);
    layout.OnClick("keepButton", *this, &SettingsScreen::Keep);

    const float top = layout.Setting<float>("rowTop", -260), step = layout.Setting<float>("rowStep", 112),
                bindingStep = layout.Setting<float>("bindingStep", 88);
    const Json& rows = layout.settings().value("gameRows", Json::array());
    for (size_t i = 0; i < rows.size(); ++i)
        BuildGameRow(*pages_[0], rows[i], top - step * static_cast<float>(i));
    for (const auto& m : layout.settings().value("moves", Json::array()))
        moves_.emplace_back(m.at(0).get<std::string>(), m.at(1).get<std::string>());
    for (const auto& a : layout.settings().value("actions", Json::array())) {
        const std::string action = a.at(0).get<std::string>();
        // The console is for developers: it shows only where it is turned on.
        if (!HasAction(action) || (action == "console" && !GameSettings::Current().developerConsole))
            continue;
        actions_.emplace_back(action, a.at(1).get<std::string>());
    }
    // Directions and actions share one running y. With the default spacing four directions stand
    // at -260, -348, -436 and -524, and the first action follows at -612. The actions were
    // filtered above, so one that was left out makes no gap.
    float y = top;
    for (const auto& [dir, label] : moves_) {
        BuildBindingRow(*pages_[1], Target{false, dir, "", 0}, label, y, 2);
        y -= bindingStep;
    }
    for (const auto& [action, label] : actions_) {
        BuildBindingRow(*pages_[1], Target{false, "", action, 0}, label, y, 3);
        y -= bindingStep;
    }
    y = top;
    eng::GameObject& note = gameObject().scene().CreateObject("padNote", &pages_[2]->transform());
    UiLayout(note,
             Text("padNote", {0.5f, 1}, 0, {880, 80}, layout.Setting<std::string>("padNote", ""), 40,
                  "center", "muted"),
             "settings: padNote");
    // Text sets a vertical position of 0, so the note is moved to the top row's height afterwards.
    // The pad rows start one bindingStep below it.
    note.GetComponent<eng::RectTransform>()->setAnchoredPosition({0, y});
    y -= bindingStep;
    for (const auto& [action, label] : actions_) {
        if (action == "fullscreen") continue;  // a key of the window, not of the pad
        BuildBindingRow(*pages_[2], Target{true, "", action, 0}, label, y, 2);
        y -= bindingStep;
    }
    Refresh();
    ShowPage("game");
}

// The kind is "switch" unless given; the others used here are "percent" and "choice", which needs
// options. The key must be one that ChangeGame and Refresh know, as they pick the setting by it.
void SettingsScreen::BuildGameRow(eng::GameObject& page, const Json& def, float y) {
    Row row;
    row.key = def.at("key").get<std::string>();
    row.kind = def.value("kind", std::string("switch"));
    for (const auto& o : def.value("options", Json::array()))
        row.options.emplace_back(o.at(0), o.at(1).get<std::string>());
    Json doc = {{"name", "row_" + row.key},
                {"type", "group"},
                {"anchor", {0.5f, 1}},
                {"pos", {0, y}},
                {"size", {880, 100}}};
    doc["children"].push_back(
        Text("label", {0, 0.5f}, 0, {360, 90}, def.value("label", row.key), 42, "left"));
    const std::string control = row.key + (row.kind == "switch" ? "Button" : "Slider");
    if (row.kind == "switch") {
        doc["children"].push_back(Button(control, 0, {250, 90}, "On", 42));
    } else {
        // Measured from the right edge of a row 880 wide, the value text takes 0 to 235, the
        // slider 250 to 500, and the label begins at 520, so the three don't overlap.
        doc["children"].push_back({{"name", control},
                                   {"type", "image"},
                                   {"sprite", "ui/pill"},
                                   {"color", "panelInset"},
                                   {"anchor", {1, 0.5f}},
                                   {"pivot", {1, 0.5f}},
                                   {"pos", {-250, 0}},
                                   {"size", {250, 36}},
                                   {"raycast", true}});
        doc["children"].push_back(Text("value", {1, 0.5f}, 0, {235, 90}, "", 38, "right", "text", true));
    }
    eng::GameObject& go = page.scene().CreateObject("row_" + row.key, &page.transform());
    UiLayout layout(go, doc, "settings: " + row.key);
    const std::string key = row.key;
    eng::Ref<SettingsScreen> self(this);
    if (row.kind == "switch") {
        layout.OnClick(control, [self, key] {
            if (SettingsScreen* s = self.Get()) s->ChangeGame(key, 0);
        });
    } else {
        eng::Slider& slider = MakeSlider(layout.Object(control));
        if (row.kind == "choice") {
            // The slider's value is the option's index: three options give a maximum of 2. The max
            // with 1 keeps an empty list at 0, where the unsigned size would otherwise wrap round.
            slider.wholeNumbers = true;
            slider.maxValue = static_cast<float>(std::max<size_t>(row.options.size(), 1) - 1);
        }
        // filling_ is set while Refresh moves the sliders; without the test such a move could be
        // taken for the player's and lead to another Commit and Refresh.
        slider.onValueChanged.Subscribe([self, key](float v) {
            if (SettingsScreen* s = self.Get(); s && !s->filling_) s->ChangeGame(key, v);
        });
        row.slider = &slider;
        row.value = &layout.Get<eng::Text>("value");
    }
    if (row.kind == "switch") row.value = &layout.TextOf(control);
    rows_.push_back(std::move(row));
}

void SettingsScreen::BuildBindingRow(eng::GameObject& page, const Target& first, const std::string& label,
                                     float y, size_t cells) {
    const std::string id = first.move.empty() ? first.action : first.move;
    Json doc = {{"name", "binding_" + id},
                {"type", "group"},
                {"anchor", {0.5f, 1}},
                {"pos", {0, y}},
                {"size", {880, 84}}};
    doc["children"].push_back(
        Text("label", {0, 0.5f}, 0, {cells > 2 ? 330.f : 420.f, 80}, label, 38, "left"));
    const float width = cells > 2 ? 172 : 200, gap = 12;
    for (size_t i = 0; i < cells; ++i) {
        Target t = first;
        t.slot = i;
        // Cells are placed from the right edge: three of width 172 with gap 12 stand at -368, -184
        // and 0. They reach 540 to the left, which leaves room for the 330 of the label in 880.
        // Two cells stand at -212 and 0.
        const float x = -static_cast<float>(cells - 1 - i) * (width + gap);
        doc["children"].push_back(Button(CellName(t), x, {width, 78}, "", 36));
    }
    eng::GameObject& go = page.scene().CreateObject("binding_" + id, &page.transform());
    UiLayout layout(go, doc, "settings: " + id);
    eng::Ref<SettingsScreen> self(this);
    for (size_t i = 0; i < cells; ++i) {
        Target t = first;
        t.slot = i;
        layout.OnClick(CellName(t), [self, t] {
            if (SettingsScreen* s = self.Get()) s->BeginRebind(t);
        });
        cells_.push_back({t, &layout.TextOf(CellName(t))});
    }
}

// Drops a pending capture or question first, so a press can't land in a cell that is no longer
// shown. ResetKeys goes by page_, and its button is hidden on the game page, which has no
// bindings.
void SettingsScreen::ShowPage(const std::string& page) {
    if (waiting_) {
        eng::Input::CancelCapture();
        waiting_.reset();
    }
    Asking(false);
    Say("");
    page_ = page;
    const UiStyle& style = UiStyle::Get();
    for (int i = 0; i < 3; ++i) {
        const bool on = page == kPages[i];
        if (eng::GameObject* p = pages_[i].Get()) p->SetActive(on);
        if (eng::GameObject* tab = tabs_[i].Get())
            if (eng::Transform* face = tab->transform().Find("Face"))
                if (auto* img = face->gameObject().GetComponent<eng::Image>())
                    img->color = style.Button(on ? "primary" : "secondary", "settings tab").face;
    }
    if (eng::GameObject* r = reset_.Get()) r->SetActive(page != "game");
    Refresh();
}

void SettingsScreen::Refresh() {
    const GameSettings& s = GameSettings::Current();
    filling_ = true;
    for (Row& row : rows_) {
        eng::Slider* slider = row.slider.Get();
        eng::Text* value = row.value.Get();
        if (row.kind == "switch") {
            const bool on = row.key == "screenShake"        ? s.screenShake
                            : row.key == "reducedEffects"   ? s.reducedEffects
                            : row.key == "pauseOnFocusLoss" ? s.pauseOnFocusLoss
                                                            : false;
            if (value) value->text = on ? "On" : "Off";
            continue;
        }
        if (row.kind == "percent") {
            const float v = row.key == "musicVolume" ? s.musicVolume : s.volume;
            if (slider) slider->SetValueWithoutNotify(v);
            // The volumes are fractions, so 0.38 shows as "38%"; lround keeps a product just under
            // 38 from being cut to 37.
            if (value) value->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
            continue;
        }
        // A choice: the option that matches the setting, or the nearest one.
        size_t at = 0;
        std::string shown;
        // Ranks the options by distance: 0 is a match, 1e8 a text that differs, and numbers use
        // their real distance. A scale of 1.1 against options 1 and 1.25 gives about 0.1 and 0.15,
        // so the first wins. On a tie the earlier option stays, since only a smaller distance
        // replaces it.
        float best = 1e9f;
        for (size_t i = 0; i < row.options.size(); ++i) {
            const Json& o = row.options[i].first;
            float d = 1e9f;
            if (row.key == "windowMode")
                d = o == s.windowMode ? 0.f : 1e8f;
            else if (row.key == "windowSize")
                d = o == SizeKey(s.windowWidth, s.windowHeight) ? 0.f : 1e8f;
            else if (o.is_number())
                d = std::fabs(o.get<float>() - s.uiScale);
            if (d < best) best = d, at = i;
        }
        shown = at < row.options.size() ? row.options[at].second : "";
        // A window size that is not in the list leaves best above 0. The slider then rests on the
        // first option while the text shows the real size.
        if (row.key == "windowSize" && best > 0)
            shown = std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
        if (slider) slider->SetValueWithoutNotify(static_cast<float>(at));
        if (value) value->text = shown;
    }
    filling_ = false;
    for (Cell& c : cells_) {
        eng::Text* t = c.text.Get();
        if (!t) continue;
        if (waiting_ && *waiting_ == c.target) {
            t->text = "...";
            continue;
        }
        const int code = CodeAt(c.target);
        t->text = code < 0 ? std::string("-") : CodeLabel(c.target.pad, code);
    }
}

// v is a volume fraction or an option index; the switches ignore it and flip the stored value. A
// choice without options changes nothing, though Commit and Refresh still run.
void SettingsScreen::ChangeGame(const std::string& key, float v) {
    GameSettings& s = GameSettings::Current();
    // Rounds the slider's value to an index and keeps it inside the list: with three options 2.6
    // rounds to 3 and becomes 2. A negative value is raised to 0 before the cast to an unsigned
    // type.
    auto option = [&]() -> const Json* {
        for (const Row& r : rows_)
            if (r.key == key && !r.options.empty())
                return &r.options[std::min(r.options.size() - 1,
                                           static_cast<size_t>(std::max(0.f, std::round(v))))]
                            .first;
        return nullptr;
    };
    if (key == "volume")
        s.volume = std::round(v * 100) / 100;
    else if (key == "musicVolume")
        s.musicVolume = std::round(v * 100) / 100;
    else if (key == "screenShake")
        s.screenShake = !s.screenShake;
    else if (key == "reducedEffects")
        s.reducedEffects = !s.reducedEffects;
    else if (key == "pauseOnFocusLoss")
        s.pauseOnFocusLoss = !s.pauseOnFocusLoss;
    else if (const Json* o = option()) {
        if (key == "windowMode") s.windowMode = o->get<std::string>();
        if (key == "uiScale") s.uiScale = o->get<float>();
        if (key == "windowSize") {
            const std::string wh = o->get<std::string>();
            // "1280x720" splits into 1280 and 720. Options must be written the way SizeKey writes
            // them, both for stoi, which throws when it finds no number, and for the match in
            // Refresh.
            const size_t x = wh.find('x');
            s.windowWidth = std::stoi(wh.substr(0, x));
            s.windowHeight = std::stoi(wh.substr(x + 1));
        }
    }
    GameSettings::Commit();
    Refresh();
}

// -1 marks an empty slot: Refresh shows it as a dash, and UseHere then has nothing to hand over.
int SettingsScreen::CodeAt(const Target& t) {
    const std::vector<int> codes = Codes(t);
    return t.slot < codes.size() ? codes[t.slot] : -1;
}

// Finds another slot that already holds the code. Keys are looked for in the directions and the
// actions, pad buttons only in the actions. The slot is filled in before the comparison with t, so
// giving a cell the code it already has is no clash.
std::optional<SettingsScreen::Target> SettingsScreen::Holder(const Target& t, int code) const {
    std::vector<Target> all;
    if (!t.pad)
        for (const auto& [dir, label] : moves_) all.push_back({false, dir, "", 0});
    for (const auto& b : GameSettings::Current().bindings) all.push_back({t.pad, "", b.action, 0});
    for (Target other : all) {
        const std::vector<int> codes = Codes(other);
        for (size_t i = 0; i < codes.size(); ++i) {
            other.slot = i;
            if (codes[i] == code && !(other == t)) return other;
        }
    }
    return std::nullopt;
}

// An open question is dropped first, so the screen is either waiting or asking, not both. Take
// calls this again after a press of the wrong kind, because a capture delivers just one press.
void SettingsScreen::BeginRebind(const Target& t) {
    Asking(false);
    waiting_ = t;
    Say(std::string(t.pad ? "Press a pad button for " : "Press a key for ") + LabelOf(t) + ". Esc gives up.");
    eng::Ref<SettingsScreen> self(this);
    eng::Input::CaptureNextPress([self](const eng::InputEvent& e) {
        if (SettingsScreen* s = self.Get()) s->Take(e);
    });
    Refresh();
}

void SettingsScreen::Take(const eng::InputEvent& e) {
    if (!waiting_) return;
    const Target t = *waiting_;
    const bool key = e.type == eng::InputEvent::Type::KeyDown;
    const eng::Key k = e.physical != eng::Key::Unknown ? e.physical : e.key;
    // Esc gives up, except where Esc itself is what the player sets (the back action's keys).
    const bool giveUp = key && k == eng::Key::Escape && (t.pad || t.action != "back");
    // key == t.pad holds when the kinds don't match: a key press for a pad cell (both true), or a
    // press that is no key for a key cell (both false). Esc is judged before that, so it also
    // gives up on a pad cell.
    if (giveUp || key == t.pad) {
        if (!giveUp) {
            // A key while a pad button is wanted (or the other way round): still waiting.
            BeginRebind(t);
            return;
        }
        waiting_.reset();
        Say("");
        Refresh();
        return;
    }
    // Cleared before the cells are refreshed, or the cell would go on showing dots. t is a copy
    // and so outlives the reset.
    waiting_.reset();
    const int code = key ? static_cast<int>(k) : static_cast<int>(e.button);
    if (std::optional<Target> h = Holder(t, code)) {
        // Nothing is stored in the settings yet; these three only remember the question, which is
        // why Keep can simply drop it.
        asking_ = t;
        holder_ = h;
        askedCode_ = code;
        Say(CodeLabel(t.pad, code) + " is already set for " + LabelOf(*h) + ". Use it for " + LabelOf(t) +
            "?");
        Asking(true);
        Refresh();
        return;
    }
    Say("");
    Assign(t, code);
}

// The list has no gaps, so a slot past its end appends: with one key set, choosing the third cell
// fills the second. The Commit here also covers the other binding that UseHere has just changed.
void SettingsScreen::Assign(const Target& t, int code) {
    std::vector<int> codes = Codes(t);
    if (t.slot < codes.size())
        codes[t.slot] = code;
    else
        codes.push_back(code);
    SetCodes(t, codes);
    GameSettings::Commit();
    Refresh();
}

void SettingsScreen::UseHere() {
    if (!asking_ || !holder_) return;
    // Copied because Asking(false) clears both originals, and the old code is read before anything
    // is written. With "pause" on P and "heal" on H, giving H to "pause" hands P to "heal". Had
    // the "pause" cell been empty, "heal" would just lose H.
    const Target t = *asking_, h = *holder_;
    const int old = CodeAt(t);
    // The other binding takes this one's old key in exchange (or just loses the key when there was none).
    std::vector<int> held = Codes(h);
    if (h.slot < held.size()) {
        if (old >= 0 && !(h.move == t.move && h.action == t.action))
            held[h.slot] = old;
        else
            held.erase(held.begin() + static_cast<long>(h.slot));
    }
    SetCodes(h, held);
    Asking(false);
    Say("");
    Assign(t, askedCode_);
}

void SettingsScreen::Keep() {
    Asking(false);
    Say("");
    Refresh();
}

// A default-constructed GameSettings supplies the defaults. The keys page restores the directions
// and the actions' keys, the pad page only the buttons, so resetting one leaves the other as it
// was. A binding whose action has no default stays unchanged.
void SettingsScreen::ResetKeys() {
    GameSettings& s = GameSettings::Current();
    const GameSettings defaults;
    if (page_ == "keys") s.moveKeys = defaults.moveKeys;
    for (auto& b : s.bindings)
        for (const auto& d : defaults.bindings) {
            if (d.action != b.action) continue;
            if (page_ == "pad")
                b.buttons = d.buttons;
            else
                b.keys = d.keys;
        }
    GameSettings::Commit();
    Say("The defaults are back.");
    Refresh();
}

void SettingsScreen::Say(const std::string& message) {
    if (eng::GameObject* m = message_.Get())
        if (auto* t = m->GetComponent<eng::Text>()) t->text = message;
}

// Passing false also forgets the question, so copy asking_ and holder_ first if they are still
// needed. Passing true only shows the two buttons and relies on Take having set the rest.
void SettingsScreen::Asking(bool asking) {
    if (!asking) {
        asking_.reset();
        holder_.reset();
    }
    if (eng::GameObject* u = useHere_.Get()) u->SetActive(asking);
    if (eng::GameObject* k = keep_.Get()) k->SetActive(asking);
}

void SettingsScreen::CloseClick() {
    // Closing can be animated, with the screen still there for a while, so the capture ends now
    // and doesn't wait for OnDestroy, which then finds waiting_ empty.
    if (waiting_) eng::Input::CancelCapture();
    waiting_.reset();
    SettingsPopup::Close(gameObject());
}

void SettingsScreen::OpenControls() {
    // The page goes on this screen's parent, beside it and not inside it, so it isn't a child that
    // this screen's animation would carry along.
    if (eng::Transform* canvas = transform().parent()) ControlsScreen::Open(*canvas);
}

// Covers destruction that doesn't come through CloseClick, so a pending capture doesn't outlive
// the screen.
void SettingsScreen::OnDestroy() {
    if (waiting_) eng::Input::CancelCapture();
}

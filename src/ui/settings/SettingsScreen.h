#pragma once
// The settings screen, opened from the main menu and from the pause popup (content/ui/popups/settings.json).
// Three pages: the game (sound and music volume, window mode and size, interface size, screen shake,
// reduced effects, pause when the window is away), the keyboard and the gamepad bindings. Every change is
// committed at once: the settings file is written and the game applies it (GameSettings::Commit).
//
// Rebinding: a binding cell pressed waits for the next key (or pad button); Esc gives up (except for the
// back action's own keys). A key that another binding uses is not taken silently: the screen names that
// binding and asks — "Use it here" moves the key over (the other binding gets this cell's old key in
// exchange), "Keep as it was" leaves both. "Reset keys" brings back the defaults of the page.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"

namespace eng {
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace eng
class UiLayout;

class SettingsScreen : public eng::Component {
public:
    /// One key or button slot of a binding: a steering direction ("up") or an action ("pause"), the
    /// keyboard or the pad, and which of its keys.
    struct Target {
        bool pad = false;
        std::string move;
        std::string action;
        size_t slot = 0;
        bool operator==(const Target&) const = default;
    };

    /// Opens the screen over a backdrop on a canvas (the menu's, or the battle's above the pause popup).
    static eng::GameObject& Open(eng::Transform& canvas);
    static eng::Template MakeTemplate();

    /// "game", "keys" or "pad".
    void ShowPage(const std::string& page);
    const std::string& page() const { return page_; }
    /// Shows the settings in effect on every row.
    void Refresh();

    /// Waits for the key or pad button of a binding cell.
    void BeginRebind(const Target& t);
    bool waiting() const { return waiting_.has_value(); }
    /// A key or pad button for the binding waited for (what the capture hands over).
    void Take(const eng::InputEvent& e);
    /// The answers to a key already in use.
    void UseHere();
    void Keep();
    /// The page's bindings back to their defaults.
    void ResetKeys();
    void CloseClick();
    void OpenControls();

    /// What the label of a binding reads ("Move up", "Pause").
    std::string LabelOf(const Target& t) const;
    /// The widget name of a binding cell ("keys_up_0", "pad_pause_1"), for tests and the window test.
    static std::string CellName(const Target& t);

protected:
    void OnDestroy() override;

private:
    struct Row {
        std::string key, kind;
        std::vector<std::pair<eng::Json, std::string>> options;
        eng::Ref<eng::Slider> slider;
        eng::Ref<eng::Text> value;
    };
    struct Cell {
        Target target;
        eng::Ref<eng::Text> text;
    };
    void Build(UiLayout& layout);
    void BuildGameRow(eng::GameObject& page, const eng::Json& def, float y);
    void BuildBindingRow(eng::GameObject& page, const Target& first, const std::string& label, float y,
                         size_t cells);
    void ChangeGame(const std::string& key, float sliderValue);
    void Assign(const Target& t, int code);
    void Say(const std::string& message);
    void Asking(bool asking);
    /// The code at a slot (a key or a button as an int), or -1.
    static int CodeAt(const Target& t);
    /// The binding other than `t` that holds the code, if any.
    std::optional<Target> Holder(const Target& t, int code) const;

    std::string page_ = "game";
    std::vector<Row> rows_;
    std::vector<Cell> cells_;
    std::vector<std::pair<std::string, std::string>> moves_, actions_;
    std::optional<Target> waiting_;
    /// A key wanted for waiting_-like target that another binding holds.
    std::optional<Target> asking_, holder_;
    int askedCode_ = -1;
    eng::Ref<eng::GameObject> pages_[3], tabs_[3], message_, useHere_, keep_, reset_;
    bool filling_ = false;
};

#pragma once
// Keyboard and gamepad use of the UI: a focus that moves between the buttons the player can reach (shown,
// interactable and not covered by a popup or its backdrop), a confirm that presses the focused one, and a
// back that presses the top layer's close or no button, or the pause button while the fight is in view.
// Which names count as "back", "pause" and "confirm" buttons is data: content/render/navigation.json.
// Knows no SDL, so tests drive it headless.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Selectable;
class UiSystem;
}  // namespace eng

class FocusNavigator {
public:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    FocusNavigator();

    /// Selectables the keys can reach now, in reading order (top to bottom, then left to right).
    std::vector<eng::Selectable*> Reachable(const eng::UiSystem& ui) const;
    /// Whether the battle's joystick takes the arrows now (it is shown and nothing covers it).
    bool JoystickInPlay(const eng::UiSystem& ui) const;

    /// Moves the focus; the first move only shows it.
    void Navigate(const eng::UiSystem& ui, Move m);
    /// Presses the focused button; with no focus shown, shows it first. True when a button was pressed.
    bool Confirm(const eng::UiSystem& ui);
    /// Presses the top layer's back button, or the pause button when the fight is in view.
    bool Back(const eng::UiSystem& ui);
    /// Presses a reachable pause button.
    bool Pause(const eng::UiSystem& ui);
    /// A slider in focus moves by a step; true when the focus is on a slider.
    bool Adjust(const eng::UiSystem& ui, float direction);
    /// Keeps the focus on something reachable (after a popup opened or closed); once a frame.
    void Update(const eng::UiSystem& ui);

    eng::Selectable* focused() const { return focused_.Get(); }
    void Focus(eng::Selectable* s) { focused_ = s; }
    /// Drawn only while keys or a pad are in use.
    bool shown = false;
    /// Raised by presses, for the click sound.
    int presses = 0;

    /// Whether a widget's name is one of the given words ("noButton", "BtnClose" and "close" all match
    /// "no" and "close"): case and a "button"/"btn" part are ignored.
    static bool NameMatches(const std::string& name, const std::vector<std::string>& words);

private:
    eng::Selectable* Default(const std::vector<eng::Selectable*>& all) const;
    eng::Selectable* Named(const std::vector<eng::Selectable*>& all,
                           const std::vector<std::string>& words) const;
    bool Press(eng::Selectable* s);
    eng::Ref<eng::Selectable> focused_;
    std::vector<std::string> backNames_, pauseNames_, confirmNames_;
};

#pragma once
// Keyboard and gamepad use of the UI: a focus that moves between the buttons the player can reach (shown,
// interactable and not covered by a popup or its backdrop, or held out of sight by a scroll, which then
// scrolls to the one the focus moves to), a confirm that presses the focused one, and a
// back that presses the top layer's close or no button, or the pause button while the fight is in view,
// or else leaves it to the scene (UiSystem::onBack: the menu's way back to its start page). The page keys
// go to the scene as well (UiSystem::onPage). Which names count as "back", "pause" and "confirm" buttons
// is data: content/render/navigation.json. Knows no SDL, so tests drive it headless.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"

namespace eng {
class GameObject;
class Selectable;
class UiSystem;
}  // namespace eng

class FocusNavigator {
public:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    FocusNavigator();

    /// Selectables the keys can reach now, in reading order (top to bottom, then left to right); never the
    /// pause button.
    std::vector<eng::Selectable*> Reachable(const eng::UiSystem& ui) const;
    /// Every button a tap or a key can press now: the reachable ones and the pause button.
    std::vector<eng::Selectable*> Pressable(const eng::UiSystem& ui) const { return Gather(ui, false, true); }
    /// Whether the battle's joystick takes the arrows now (it is shown and nothing covers it).
    bool JoystickInPlay(const eng::UiSystem& ui) const;

    /// Moves the focus; the first move only shows it.
    void Navigate(const eng::UiSystem& ui, Move m);
    /// Presses the focused button. With no focus shown, shows it on the screen's default and presses that
    /// when the screen names it (its first focus or a confirm button). True when a button was pressed.
    bool Confirm(const eng::UiSystem& ui);
    /// Presses the top layer's back button, or the pause button when the fight is in view; with neither,
    /// the scene's own back (UiSystem::onBack).
    bool Back(const eng::UiSystem& ui);
    /// The scene's page change (UiSystem::onPage): -1 left, +1 right; a shown focus goes where the scene
    /// says (UiSystem::pageFocus). True when the page changed.
    bool Page(const eng::UiSystem& ui, int direction);
    /// What a key or pad button does to the UI: arrows, D-pad and Tab move the focus (the arrows steer
    /// instead while the fight is in view), Left and Right adjust a focused slider, and the actions
    /// "confirm", "back", "pause", "pageLeft" and "pageRight" do theirs. Tab with shift goes backwards.
    void Handle(const eng::UiSystem& ui, const eng::InputEvent& ev, bool shift = false);
    /// Presses a reachable pause button.
    bool Pause(const eng::UiSystem& ui);
    /// Whether Back would do something now (the hints offer it only then).
    bool CanGoBack(const eng::UiSystem& ui) const;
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
    /// The reachable selectables in reading order, and with `scrolledAway` those a scroll holds out of
    /// sight. The pause button only with `pause`: Esc and Start press it, and a focus there would sit over
    /// the fight's counters.
    std::vector<eng::Selectable*> Gather(const eng::UiSystem& ui, bool scrolledAway,
                                         bool pause = false) const;
    /// Focuses `s`, scrolling it into view when a scroll holds it out of sight.
    void FocusAndShow(const eng::UiSystem& ui, eng::Selectable* s);
    eng::Selectable* Default(const std::vector<eng::Selectable*>& all) const;
    eng::Selectable* Named(const std::vector<eng::Selectable*>& all,
                           const std::vector<std::string>& words) const;
    bool Press(eng::Selectable* s);
    eng::Ref<eng::Selectable> focused_;
    // Where the focus stood last frame: a button swapped for its twin beside it in the same place (a
    // switch that shows its other state) hands the focus over instead of it going back to the default.
    eng::Vec2 lastCentre_{};
    bool hasLastCentre_ = false;
    std::vector<std::string> backNames_, pauseNames_, confirmNames_;
};

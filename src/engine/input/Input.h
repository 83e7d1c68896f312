#pragma once
// Keyboard, gamepad and pointer state, and the named actions. The window loop calls NewFrame before it
// feeds the frame's events to Process, then runs the engine frame, so "went down this frame" holds
// during exactly one frame. Pointer events go to the UI first (Input::Process hands them to the current
// scene's UiSystem); the floating joystick is itself a widget in the lower part of the battle canvas.
//
// Actions are one table: each name ("pause", "back", "confirm", "console", "fullscreen", and "pageLeft"
// and "pageRight" for screens of side-by-side pages) lists its keys and gamepad buttons.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/input/InputEvent.h"

namespace eng {

struct ActionBinding {
    std::string action;
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
};

class Input {
public:
    static void Process(const InputEvent& e);
    /// Clears the per-frame presses.
    static void NewFrame();
    /// Everything released, default bindings, no bot (tests, scene start-up of the console).
    static void Reset();

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool GetButton(GamepadButton b);
    static bool GetButtonDown(GamepadButton b);
    /// Raw axis value as the pad reports it.
    static float GetAxis(GamepadAxis a);
    static bool gamepadConnected() { return state().gamepad; }

    /// Held: any key or button of the action is down.
    static bool GetAction(const std::string& action);
    /// Went down this frame.
    static bool GetActionDown(const std::string& action);
    /// Raised with the action's name when one of its keys or buttons goes down (not on auto-repeat).
    static Event<const std::string&>& actionPressed();

    static const std::vector<ActionBinding>& bindings() { return state().bindings; }
    /// Whether the key or pad button of a key-down or button-down event is one of the action's.
    static bool Binds(const std::string& action, const InputEvent& e);
    /// Replaces (or adds) an action's keys and buttons.
    static void Bind(const std::string& action, std::vector<Key> keys, std::vector<GamepadButton> buttons);
    static std::vector<ActionBinding> DefaultBindings();

    // ---- the stick sources of the virtual joystick ----
    /// WASD and arrows as a direction, x right and y up, at most length 1.
    static Vec2 KeyboardStick();
    /// The pad's left stick, x right and y up, at most length 1 (no dead zone: the game applies its own).
    static Vec2 GamepadStick();
    /// The bot drives the joystick while set.
    static void SetBotStick(std::optional<Vec2> v) { state().bot = v; }
    static std::optional<Vec2> botStick() { return state().bot; }

    // ---- the pointer ----
    /// Window coordinates (top-left origin) to screen coordinates (bottom-left origin, y up).
    static Vec2 WindowToScreen(float x, float y);
    /// Last known position of the mouse or first touch, screen coordinates.
    static Vec2 pointerPosition() { return state().pointer; }
    static bool pointerDown() { return state().pointerHeld > 0; }
    /// Whether the last press landed on the UI.
    static bool lastPressOnUi() { return state().lastPressOnUi; }

private:
    struct State {
        bool keys[static_cast<int>(Key::Count)] = {};
        bool keysDown[static_cast<int>(Key::Count)] = {};
        bool keysUp[static_cast<int>(Key::Count)] = {};
        bool buttons[static_cast<int>(GamepadButton::Count)] = {};
        bool buttonsDown[static_cast<int>(GamepadButton::Count)] = {};
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
        bool gamepad = false;
        std::vector<ActionBinding> bindings = DefaultBindings();
        std::optional<Vec2> bot;
        Vec2 pointer;
        int pointerHeld = 0;
        bool lastPressOnUi = false;
        Event<const std::string&> actionPressed;
    };
    static State& state();
    static void ActionsFor(Key k, GamepadButton b, bool isKey);
    static bool AnyBound(const std::string& action, bool (*key)(Key), bool (*button)(GamepadButton));
};

}  // namespace eng

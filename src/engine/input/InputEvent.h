#pragma once
// What the window layer reports, in engine terms: the renderer translates its SDL events into these and
// hands them to Input::Process, so nothing above the renderer sees SDL.
namespace eng {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Return,
    KeypadEnter,
    Space,
    Tab,
    Backspace,
    Backquote,
    Pause,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxisMotion,
        GamepadRemoved,
        WindowResized,
        FocusLost,
        FocusGained,
        /// Mouse-wheel notches in `value` (positive: away from the player), at x, y.
        Wheel,
    };
    Type type = Type::PointerMove;
    /// Mouse: 0; touches: their finger id + 1.
    int pointerId = 0;
    /// Window pixels with the origin at the top-left, y down (as windows report them).
    float x = 0, y = 0;
    Key key = Key::Unknown;
    /// Auto-repeated key press.
    bool repeat = false;
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    /// Axis value in [-1, 1], y axes positive downwards as pads report them; triggers 0..1.
    float value = 0;
    /// New window size for WindowResized.
    int width = 0, height = 0;

    static InputEvent Pointer(Type t, float x, float y, int id = 0) {
        InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        e.pointerId = id;
        return e;
    }
    static InputEvent KeyEvent(Type t, Key k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent Button(Type t, GamepadButton b) {
        InputEvent e;
        e.type = t;
        e.button = b;
        return e;
    }
    static InputEvent Axis(GamepadAxis a, float v) {
        InputEvent e;
        e.type = Type::GamepadAxisMotion;
        e.axis = a;
        e.value = v;
        return e;
    }
};

}  // namespace eng

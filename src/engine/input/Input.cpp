/*
 * Keeps one shared State that Process updates event by event and the getters read. The held arrays
 * (keys, buttons, axes) last across frames, while keysDown, keysUp and buttonsDown hold what
 * changed since NewFrame cleared them. Named actions go through the bindings table: Process raises
 * actionPressed at the moment of a press, and GetAction and GetActionDown poll the same table.
 * Pointer events are turned into y-up screen coordinates and passed on to the current UiSystem, if
 * there is one.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
int K(Key k) {
    return static_cast<int>(k);
}
int B(GamepadButton b) {
    return static_cast<int>(b);
}

Vec2 ClampToCircle(Vec2 v) {
    float l = v.Length();
    return l > 1 ? v / l : v;
}
}  // namespace

// The state is constructed on the first call, default bindings included, so the getters work
// without any set-up call.
Input::State& Input::state() {
    static State s;
    return s;
}

std::vector<ActionBinding> Input::DefaultBindings() {
    return {
        {"pause", {Key::P, Key::Pause}, {GamepadButton::Start}},
        {"back", {Key::Escape}, {GamepadButton::B}},
        {"confirm", {Key::Return, Key::KeypadEnter, Key::Space}, {GamepadButton::A}},
        {"console", {Key::Backquote}, {GamepadButton::Back}},
        {"fullscreen", {Key::F11}, {}},
        {"pageLeft", {Key::Q}, {GamepadButton::LeftShoulder}},
        {"pageRight", {Key::E}, {GamepadButton::RightShoulder}},
    };
}

// Keeps one entry per action name: an existing entry is overwritten, and only an unknown name is
// appended. Binds relies on this, as it answers from the first entry that matches.
void Input::Bind(const std::string& action, std::vector<Key> keys, std::vector<GamepadButton> buttons) {
    for (auto& b : state().bindings)
        if (b.action == action) {
            b.keys = std::move(keys);
            b.buttons = std::move(buttons);
            return;
        }
    state().bindings.push_back({action, std::move(keys), std::move(buttons)});
}

bool Input::Binds(const std::string& action, const InputEvent& e) {
    for (const auto& b : state().bindings) {
        if (b.action != action) continue;
        if (e.type == InputEvent::Type::KeyDown)
            return std::find(b.keys.begin(), b.keys.end(), e.key) != b.keys.end();
        if (e.type == InputEvent::Type::GamepadButtonDown)
            return std::find(b.buttons.begin(), b.buttons.end(), e.button) != b.buttons.end();
        return false;
    }
    return false;
}

Event<const std::string&>& Input::actionPressed() {
    return state().actionPressed;
}

// Handlers attached to actionPressed stay attached, since that event is not among the fields reset
// here.
void Input::Reset() {
    State& s = state();
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    std::fill(std::begin(s.keysDown), std::end(s.keysDown), false);
    std::fill(std::begin(s.keysUp), std::end(s.keysUp), false);
    std::fill(std::begin(s.buttons), std::end(s.buttons), false);
    std::fill(std::begin(s.buttonsDown), std::end(s.buttonsDown), false);
    std::fill(std::begin(s.axes), std::end(s.axes), 0.f);
    s.gamepad = false;
    s.bindings = DefaultBindings();
    s.bot.reset();
    s.pointer = {};
    s.pointerHeld = 0;
    s.lastPressOnUi = false;
}

void Input::NewFrame() {
    State& s = state();
    std::fill(std::begin(s.keysDown), std::end(s.keysDown), false);
    std::fill(std::begin(s.keysUp), std::end(s.keysUp), false);
    std::fill(std::begin(s.buttonsDown), std::end(s.buttonsDown), false);
}

Vec2 Input::WindowToScreen(float x, float y) {
    // In a window 1080 high, a y of 100 from the top becomes 980 from the bottom.
    return {x, static_cast<float>(Screen::height()) - y};
}

// isKey decides which of k and b is looked at; Process fills the other with a placeholder that is
// ignored.
void Input::ActionsFor(Key k, GamepadButton b, bool isKey) {
    // Copy the names first: a handler may rebind.
    std::vector<std::string> hit;
    for (const auto& a : state().bindings) {
        bool match = isKey ? std::find(a.keys.begin(), a.keys.end(), k) != a.keys.end()
                           : std::find(a.buttons.begin(), a.buttons.end(), b) != a.buttons.end();
        if (match) hit.push_back(a.action);
    }
    for (const auto& name : hit) state().actionPressed.Raise(name);
}

void Input::Process(const InputEvent& e) {
    State& s = state();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            // Count is the size of the arrays, so using it as an index would run past their end.
            // Unknown has a slot, but nothing is recorded in it.
            if (e.key == Key::Unknown || e.key == Key::Count) break;
            // This must come before the key is marked held: the press counts as new only if the
            // key was up until now, which filters out auto-repeat.
            if (!s.keys[K(e.key)]) s.keysDown[K(e.key)] = true;
            s.keys[K(e.key)] = true;
            if (!e.repeat) ActionsFor(e.key, GamepadButton::A, true);
            break;
        case T::KeyUp:
            if (e.key == Key::Unknown || e.key == Key::Count) break;
            s.keys[K(e.key)] = false;
            // keysDown is left alone, so a key tapped within one frame reports both GetKeyDown and
            // GetKeyUp although GetKey is already false.
            s.keysUp[K(e.key)] = true;
            break;
        case T::GamepadButtonDown:
            if (e.button == GamepadButton::Count) break;
            s.gamepad = true;
            // Button events are filtered by the held state, so a repeated down without an up in
            // between raises no second action.
            if (!s.buttons[B(e.button)]) {
                s.buttonsDown[B(e.button)] = true;
                s.buttons[B(e.button)] = true;
                ActionsFor(Key::Unknown, e.button, false);
            }
            break;
        case T::GamepadButtonUp:
            if (e.button == GamepadButton::Count) break;
            s.buttons[B(e.button)] = false;
            break;
        case T::GamepadAxisMotion:
            if (e.axis == GamepadAxis::Count) break;
            s.gamepad = true;
            s.axes[static_cast<int>(e.axis)] = Clamp(e.value, -1, 1);
            break;
        case T::GamepadRemoved:
            s.gamepad = false;
            // No later event from the removed pad would bring these back to rest, so a held button
            // or tilted stick would stay on.
            std::fill(std::begin(s.buttons), std::end(s.buttons), false);
            std::fill(std::begin(s.axes), std::end(s.axes), 0.f);
            break;
        case T::WindowResized:
            Screen::SetSize(e.width, e.height);
            break;
        case T::FocusLost:
            // Keys released while the window is away never report; forget them.
            std::fill(std::begin(s.keys), std::end(s.keys), false);
            if (UiSystem* ui = UiSystem::Current()) ui->CancelPointers();
            s.pointerHeld = 0;
            break;
        case T::FocusGained:
            break;
        case T::Wheel:
            if (UiSystem* ui = UiSystem::Current()) ui->Wheel(WindowToScreen(e.x, e.y), e.value);
            break;
        case T::PointerDown: {
            Vec2 p = WindowToScreen(e.x, e.y);
            // A further finger pressed while another is held does not make the pointer position
            // jump to it.
            if (e.pointerId == 0 || s.pointerHeld == 0) s.pointer = p;
            // Counted before the UI is told, so a handler that asks pointerDown() already gets
            // true.
            ++s.pointerHeld;
            UiSystem* ui = UiSystem::Current();
            s.lastPressOnUi = ui && ui->PointerDown(e.pointerId, p);
            break;
        }
        case T::PointerMove: {
            Vec2 p = WindowToScreen(e.x, e.y);
            s.pointer = p;
            if (UiSystem* ui = UiSystem::Current()) ui->PointerMove(e.pointerId, p);
            break;
        }
        case T::PointerUp: {
            Vec2 p = WindowToScreen(e.x, e.y);
            s.pointer = p;
            // The floor at 0 matters after FocusLost has zeroed the count: a release that still
            // arrives must not make it negative.
            s.pointerHeld = std::max(0, s.pointerHeld - 1);
            if (UiSystem* ui = UiSystem::Current()) ui->PointerUp(e.pointerId, p);
            break;
        }
    }
}

bool Input::GetKey(Key k) {
    // The range check keeps Count from indexing past the array. Unknown passes it and reads a slot
    // that Process leaves false.
    return k < Key::Count && state().keys[K(k)];
}
bool Input::GetKeyDown(Key k) {
    return k < Key::Count && state().keysDown[K(k)];
}
bool Input::GetKeyUp(Key k) {
    return k < Key::Count && state().keysUp[K(k)];
}
bool Input::GetButton(GamepadButton b) {
    return b < GamepadButton::Count && state().buttons[B(b)];
}
bool Input::GetButtonDown(GamepadButton b) {
    return b < GamepadButton::Count && state().buttonsDown[B(b)];
}
float Input::GetAxis(GamepadAxis a) {
    return a < GamepadAxis::Count ? state().axes[static_cast<int>(a)] : 0;
}

// The scan shared by GetAction and GetActionDown, which differ only in the key and button tests
// they pass in. An action without an entry gives false.
bool Input::AnyBound(const std::string& action, bool (*key)(Key), bool (*button)(GamepadButton)) {
    for (const auto& a : state().bindings) {
        if (a.action != action) continue;
        for (Key k : a.keys)
            if (key(k)) return true;
        for (GamepadButton b : a.buttons)
            if (button(b)) return true;
    }
    return false;
}

bool Input::GetAction(const std::string& action) {
    return AnyBound(action, &GetKey, &GetButton);
}
bool Input::GetActionDown(const std::string& action) {
    return AnyBound(action, &GetKeyDown, &GetButtonDown);
}

// Opposite keys cancel out, and D together with Right still counts as 1. W with D gives (1, 1),
// which is scaled to about (0.71, 0.71), so a diagonal is no stronger than a straight push.
Vec2 Input::KeyboardStick() {
    float x = (GetKey(Key::D) || GetKey(Key::Right) ? 1.f : 0.f) -
              (GetKey(Key::A) || GetKey(Key::Left) ? 1.f : 0.f);
    float y =
        (GetKey(Key::W) || GetKey(Key::Up) ? 1.f : 0.f) - (GetKey(Key::S) || GetKey(Key::Down) ? 1.f : 0.f);
    return ClampToCircle({x, y});
}

Vec2 Input::GamepadStick() {
    if (!state().gamepad) return {};
    // Pads report y positive downwards, hence the minus. The clamp handles pads whose corners
    // reach beyond length 1.
    return ClampToCircle({GetAxis(GamepadAxis::LeftX), -GetAxis(GamepadAxis::LeftY)});
}

}  // namespace eng

/*
 * Turns one SDL event at a time into at most one engine input event and notes which kind of device
 * was used last. Translate is the centre: it looks keys and buttons up in two constant tables,
 * multiplies mouse positions by the window-to-drawable scale and touch fractions by the drawable
 * size. Between calls it remembers the fingers that are down, the physical keys held for steering
 * and the open controllers, so it needs the releases and removals as well as the presses. Scale
 * and drawable size start at 1, so they must be set before touches land in the right place.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Log.h"

using eng::GamepadButton;
using eng::InputEvent;
using eng::Key;
using T = eng::InputEvent::Type;

namespace {

struct KeyEntry {
    Key key;
    SDL_Scancode scancode;
};

// A scancode missing from this table comes back as Key::Unknown, which Translate drops unless the
// movement map has an entry for it.
constexpr KeyEntry kKeys[] = {
    {Key::A, SDL_SCANCODE_A},
    {Key::B, SDL_SCANCODE_B},
    {Key::C, SDL_SCANCODE_C},
    {Key::D, SDL_SCANCODE_D},
    {Key::E, SDL_SCANCODE_E},
    {Key::F, SDL_SCANCODE_F},
    {Key::G, SDL_SCANCODE_G},
    {Key::H, SDL_SCANCODE_H},
    {Key::I, SDL_SCANCODE_I},
    {Key::J, SDL_SCANCODE_J},
    {Key::K, SDL_SCANCODE_K},
    {Key::L, SDL_SCANCODE_L},
    {Key::M, SDL_SCANCODE_M},
    {Key::N, SDL_SCANCODE_N},
    {Key::O, SDL_SCANCODE_O},
    {Key::P, SDL_SCANCODE_P},
    {Key::Q, SDL_SCANCODE_Q},
    {Key::R, SDL_SCANCODE_R},
    {Key::S, SDL_SCANCODE_S},
    {Key::T, SDL_SCANCODE_T},
    {Key::U, SDL_SCANCODE_U},
    {Key::V, SDL_SCANCODE_V},
    {Key::W, SDL_SCANCODE_W},
    {Key::X, SDL_SCANCODE_X},
    {Key::Y, SDL_SCANCODE_Y},
    {Key::Z, SDL_SCANCODE_Z},
    {Key::Num0, SDL_SCANCODE_0},
    {Key::Num1, SDL_SCANCODE_1},
    {Key::Num2, SDL_SCANCODE_2},
    {Key::Num3, SDL_SCANCODE_3},
    {Key::Num4, SDL_SCANCODE_4},
    {Key::Num5, SDL_SCANCODE_5},
    {Key::Num6, SDL_SCANCODE_6},
    {Key::Num7, SDL_SCANCODE_7},
    {Key::Num8, SDL_SCANCODE_8},
    {Key::Num9, SDL_SCANCODE_9},
    {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Left, SDL_SCANCODE_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT},
    {Key::Escape, SDL_SCANCODE_ESCAPE},
    {Key::Return, SDL_SCANCODE_RETURN},
    {Key::KeypadEnter, SDL_SCANCODE_KP_ENTER},
    {Key::Space, SDL_SCANCODE_SPACE},
    {Key::Tab, SDL_SCANCODE_TAB},
    {Key::Backspace, SDL_SCANCODE_BACKSPACE},
    {Key::Backquote, SDL_SCANCODE_GRAVE},
    {Key::Pause, SDL_SCANCODE_PAUSE},
    {Key::F1, SDL_SCANCODE_F1},
    {Key::F2, SDL_SCANCODE_F2},
    {Key::F3, SDL_SCANCODE_F3},
    {Key::F4, SDL_SCANCODE_F4},
    {Key::F5, SDL_SCANCODE_F5},
    {Key::F6, SDL_SCANCODE_F6},
    {Key::F7, SDL_SCANCODE_F7},
    {Key::F8, SDL_SCANCODE_F8},
    {Key::F9, SDL_SCANCODE_F9},
    {Key::F10, SDL_SCANCODE_F10},
    {Key::F11, SDL_SCANCODE_F11},
    {Key::F12, SDL_SCANCODE_F12},
};

struct ButtonEntry {
    GamepadButton button;
    SDL_GameControllerButton sdl;
};

// Buttons left out here, such as SDL's paddles, come back as GamepadButton::Count and give no
// event.
constexpr ButtonEntry kButtons[] = {
    {GamepadButton::A, SDL_CONTROLLER_BUTTON_A},
    {GamepadButton::B, SDL_CONTROLLER_BUTTON_B},
    {GamepadButton::X, SDL_CONTROLLER_BUTTON_X},
    {GamepadButton::Y, SDL_CONTROLLER_BUTTON_Y},
    {GamepadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    {GamepadButton::Guide, SDL_CONTROLLER_BUTTON_GUIDE},
    {GamepadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {GamepadButton::LeftStick, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {GamepadButton::RightStick, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {GamepadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {GamepadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {GamepadButton::DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {GamepadButton::DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {GamepadButton::DpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {GamepadButton::DpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

}  // namespace

Key KeyFromScancode(SDL_Scancode s) {
    for (const auto& k : kKeys)
        if (k.scancode == s) return k.key;
    return Key::Unknown;
}

// Count stands for "no such button", so a caller has to test for it before using the result.
GamepadButton ButtonFromSdl(SDL_GameControllerButton b) {
    for (const auto& e : kButtons)
        if (e.sdl == b) return e.button;
    return GamepadButton::Count;
}

InputMapper::InputMapper() = default;

// The mapper owns the handles in pads_ and gives each back once, so it has to go before SDL is
// shut down.
InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Device indexes shift as pads come and go, so pads_ is keyed by the instance id, which stays with
// a pad for as long as it is connected.
void InputMapper::OpenPresentControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts how often a controller is opened. Closing here gives back only the extra
            // reference, and the handle already in pads_ stays valid.
            if (pads_.count(id))
                SDL_GameControllerClose(pad);
            else
                pads_[id] = pad;
        }
    }
}

// Gives a touch its pointer id, making one at first sight even if the first event seen is a motion
// or a release. A release still gets the id for its PointerUp and frees it in the same call.
int InputMapper::FingerId(SDL_FingerID f, bool release) {
    auto it = fingers_.find(f);
    int id;
    if (it == fingers_.end()) {
        // The lowest id not in use, so ids stay small however long the session.
        id = 1;
        // With ids 1 and 2 held the next finger gets 3; once finger 1 lifts, the next one gets 1
        // again.
        while (
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; }))
            ++id;
        fingers_[f] = id;
    } else {
        id = it->second;
    }
    // Erased by key, because the iterator is still end() for a finger first seen in this call.
    if (release) fingers_.erase(f);
    return id;
}

// Updates the held state as it goes, so each event should come through once and in the order SDL
// gave it. Events the engine has no use for return an empty vector.
std::vector<InputEvent> InputMapper::Translate(const SDL_Event& e) {
    std::vector<InputEvent> out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button is a pointer; the others do not change the last device either.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            last_ = InputDevice::Pointer;
            out.push_back(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                                              static_cast<float>(e.button.x) * scaleX_,
                                              static_cast<float>(e.button.y) * scaleY_));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Hovering still sends a move, but only a drag with the left button makes the mouse
            // the last device, so a nudge of the mouse leaves the prompts alone.
            if (e.motion.state & SDL_BUTTON_LMASK) last_ = InputDevice::Pointer;
            out.push_back(InputEvent::Pointer(T::PointerMove, static_cast<float>(e.motion.x) * scaleX_,
                                              static_cast<float>(e.motion.y) * scaleY_));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            // The cursor comes in window coordinates, so it is scaled like the other mouse
            // positions.
            SDL_GetMouseState(&mx, &my);
            InputEvent w = InputEvent::Pointer(T::Wheel, static_cast<float>(mx) * scaleX_,
                                               static_cast<float>(my) * scaleY_);
            const float notches = static_cast<float>(e.wheel.y);
            // Flipped means the system reports the scroll reversed; negating it gives the same
            // sign for the same wheel movement on either setting.
            w.value = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            // A purely sideways scroll has y = 0 and ends here without an event.
            if (w.value != 0) {
                last_ = InputDevice::Pointer;  // the keys' focus mark goes while the mouse scrolls
                out.push_back(w);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            last_ = InputDevice::Pointer;
            T type = e.type == SDL_FINGERDOWN ? T::PointerDown
                     : e.type == SDL_FINGERUP ? T::PointerUp
                                              : T::PointerMove;
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            // Touch positions are fractions of the window: x = 0.5 on a drawable 1080 wide is
            // pixel 540.
            out.push_back(InputEvent::Pointer(type, e.tfinger.x * static_cast<float>(drawW_),
                                              e.tfinger.y * static_cast<float>(drawH_), id));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The physical key travels beside the mapped one: with W set to Up, the event carries
            // Up as its key and W as its physical key.
            const Key physical = KeyFromScancode(e.key.keysym.scancode);
            Key k = physical;
            bool down = e.type == SDL_KEYDOWN;
            if (auto it = moveKeys_.find(k); it != moveKeys_.end()) {
                k = it->second;
                // Two physical keys may steer the same way: the direction is held while either is.
                SDL_Scancode sc = e.key.keysym.scancode;
                bool was = steering_.count(sc) != 0;
                if (down)
                    steering_[sc] = k;
                else
                    steering_.erase(sc);
                // Nothing changed: a repeat of a key already held, or a release of one never seen
                // pressed. Held steering keys therefore send no repeats.
                if (down == was) break;
                int others = 0;
                for (auto& [code, arrow] : steering_)
                    if (arrow == k && code != sc) ++others;
                if (others > 0) break;
            }
            if (k == Key::Unknown) break;
            last_ = InputDevice::Keyboard;
            InputEvent ev = InputEvent::KeyEvent(down ? T::KeyDown : T::KeyUp, k);
            ev.physical = physical;
            // Ordinary keys pass their repeats on, marked as such; repeats of a held steering key
            // have already stopped above.
            ev.repeat = e.key.repeat != 0;
            out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, while in a removed event it is an
            // instance id. That is why only the removal can look it up in pads_ directly.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) {
                    // SDL also announces pads that were there at start, which
                    // OpenPresentControllers may have opened already; pads_ keeps one reference
                    // for each.
                    SDL_GameControllerClose(pad);
                } else {
                    pads_[id] = pad;
                    eng::Log::Info("Game controller connected: {}",
                                   SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                eng::Log::Info("Game controller removed");
                // The engine keeps one pad state: it is cleared only when the last pad goes.
                if (pads_.empty()) {
                    InputEvent ev;
                    ev.type = T::GamepadRemoved;
                    out.push_back(ev);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b = ButtonFromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (b == GamepadButton::Count) break;
            last_ = InputDevice::Gamepad;
            out.push_back(InputEvent::Button(
                e.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp, b));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            eng::GamepadAxis a;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    a = eng::GamepadAxis::LeftX;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    a = eng::GamepadAxis::LeftY;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    a = eng::GamepadAxis::RightX;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    a = eng::GamepadAxis::RightY;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    a = eng::GamepadAxis::TriggerLeft;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    a = eng::GamepadAxis::TriggerRight;
                    break;
                // Returning here means `a` is set on every path that goes on to use it.
                default:
                    return out;
            }
            // SDL's axis values run from -32768 to 32767, so the lowest comes out slightly under
            // -1 and is clamped below.
            float v = static_cast<float>(e.caxis.value) / 32767.f;
            // Sticks seldom rest at exactly 0, so small values reach the engine without claiming
            // the last device: 8000 gives 0.24 and changes nothing, 12000 gives 0.37 and makes it
            // the gamepad.
            if (std::fabs(v) > 0.35f) last_ = InputDevice::Gamepad;
            out.push_back(InputEvent::Axis(a, v < -1 ? -1 : v));
            break;
        }
        // Held keys are not cleared here. SDL2 itself releases them when the keyboard focus goes,
        // and those key-ups empty steering_ in the key case above.
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    InputEvent ev;
                    ev.type = T::FocusLost;
                    out.push_back(ev);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED: {
                    InputEvent ev;
                    ev.type = T::FocusGained;
                    out.push_back(ev);
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return out;
}

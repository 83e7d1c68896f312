/*
 * Translates keys and pad buttons to text and names back to values, by linear search through two
 * constant tables. Each row ties one enum value to a name, which the FromName functions can read
 * back, and to a label that is only shown. A new key or button therefore needs just a row here;
 * without one it falls through to the fallback texts.
 */
#include "engine/input/KeyNames.h"

#include <strings.h>

namespace eng {

namespace {

// Name and label may differ: Key::Return is named "Return" but labelled "Enter". Changing a name
// breaks the reading of text that was written with the old one.
struct KeyEntry {
    Key key;
    const char* name;
    const char* label;
};

// Every key except Unknown and Count has a row. Names must stay distinct even when case is
// ignored, because KeyFromName takes the first match.
constexpr KeyEntry kKeys[] = {
    {Key::A, "A", "A"},
    {Key::B, "B", "B"},
    {Key::C, "C", "C"},
    {Key::D, "D", "D"},
    {Key::E, "E", "E"},
    {Key::F, "F", "F"},
    {Key::G, "G", "G"},
    {Key::H, "H", "H"},
    {Key::I, "I", "I"},
    {Key::J, "J", "J"},
    {Key::K, "K", "K"},
    {Key::L, "L", "L"},
    {Key::M, "M", "M"},
    {Key::N, "N", "N"},
    {Key::O, "O", "O"},
    {Key::P, "P", "P"},
    {Key::Q, "Q", "Q"},
    {Key::R, "R", "R"},
    {Key::S, "S", "S"},
    {Key::T, "T", "T"},
    {Key::U, "U", "U"},
    {Key::V, "V", "V"},
    {Key::W, "W", "W"},
    {Key::X, "X", "X"},
    {Key::Y, "Y", "Y"},
    {Key::Z, "Z", "Z"},
    {Key::Num0, "0", "0"},
    {Key::Num1, "1", "1"},
    {Key::Num2, "2", "2"},
    {Key::Num3, "3", "3"},
    {Key::Num4, "4", "4"},
    {Key::Num5, "5", "5"},
    {Key::Num6, "6", "6"},
    {Key::Num7, "7", "7"},
    {Key::Num8, "8", "8"},
    {Key::Num9, "9", "9"},
    {Key::Up, "Up", "Up"},
    {Key::Down, "Down", "Down"},
    {Key::Left, "Left", "Left"},
    {Key::Right, "Right", "Right"},
    {Key::Escape, "Escape", "Esc"},
    {Key::Return, "Return", "Enter"},
    {Key::KeypadEnter, "KeypadEnter", "Num Enter"},
    {Key::Space, "Space", "Space"},
    {Key::Tab, "Tab", "Tab"},
    {Key::Backspace, "Backspace", "Backspace"},
    {Key::Backquote, "Backquote", "`"},
    {Key::Pause, "Pause", "Pause"},
    {Key::F1, "F1", "F1"},
    {Key::F2, "F2", "F2"},
    {Key::F3, "F3", "F3"},
    {Key::F4, "F4", "F4"},
    {Key::F5, "F5", "F5"},
    {Key::F6, "F6", "F6"},
    {Key::F7, "F7", "F7"},
    {Key::F8, "F8", "F8"},
    {Key::F9, "F9", "F9"},
    {Key::F10, "F10", "F10"},
    {Key::F11, "F11", "F11"},
    {Key::F12, "F12", "F12"},
};

struct ButtonEntry {
    GamepadButton button;
    const char* name;
    const char* label;
};

// Some names, such as "A" and "B", are also key names, so a caller has to know which table a name
// belongs to.
constexpr ButtonEntry kButtons[] = {
    {GamepadButton::A, "A", "A"},
    {GamepadButton::B, "B", "B"},
    {GamepadButton::X, "X", "X"},
    {GamepadButton::Y, "Y", "Y"},
    {GamepadButton::Back, "Back", "Back"},
    {GamepadButton::Guide, "Guide", "Guide"},
    {GamepadButton::Start, "Start", "Start"},
    {GamepadButton::LeftStick, "LeftStick", "LS"},
    {GamepadButton::RightStick, "RightStick", "RS"},
    {GamepadButton::LeftShoulder, "LeftShoulder", "LB"},
    {GamepadButton::RightShoulder, "RightShoulder", "RB"},
    {GamepadButton::DpadUp, "DpadUp", "D-pad Up"},
    {GamepadButton::DpadDown, "DpadDown", "D-pad Down"},
    {GamepadButton::DpadLeft, "DpadLeft", "D-pad Left"},
    {GamepadButton::DpadRight, "DpadRight", "D-pad Right"},
};

}  // namespace

// Returns a string literal, which stays valid for the whole run and must not be freed.
const char* KeyName(Key k) {
    for (const auto& e : kKeys)
        if (e.key == k) return e.name;
    // No row has this name, so KeyFromName does not turn it back into Key::Unknown but gives
    // nullopt.
    return "Unknown";
}

std::optional<Key> KeyFromName(const std::string& name) {
    for (const auto& e : kKeys)
        if (strcasecmp(e.name, name.c_str()) == 0) return e.key;
    return std::nullopt;
}

const char* ButtonName(GamepadButton b) {
    for (const auto& e : kButtons)
        if (e.button == b) return e.name;
    return "Unknown";
}

std::optional<GamepadButton> ButtonFromName(const std::string& name) {
    for (const auto& e : kButtons)
        if (strcasecmp(e.name, name.c_str()) == 0) return e.button;
    return std::nullopt;
}

std::string KeyLabel(Key k) {
    for (const auto& e : kKeys)
        if (e.key == k) return e.label;
    return "?";
}

std::string ButtonLabel(GamepadButton b) {
    for (const auto& e : kButtons)
        if (e.button == b) return e.label;
    return "?";
}

}  // namespace eng

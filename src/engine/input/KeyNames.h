#pragma once
// The names of keys and pad buttons: the ones the settings file uses ("W", "Up", "Escape", "Backquote",
// "LeftShoulder") and the short ones shown to the player on key caps and in the controls ("Esc", "Enter",
// "`", "LB").
#include <optional>
#include <string>

#include "engine/input/InputEvent.h"

namespace eng {

/// The settings-file name; "Unknown" for keys without one.
const char* KeyName(Key k);
/// Any case ("escape" is Escape); nullopt for a name no key has.
std::optional<Key> KeyFromName(const std::string& name);
const char* ButtonName(GamepadButton b);
std::optional<GamepadButton> ButtonFromName(const std::string& name);

/// What a key cap shows.
std::string KeyLabel(Key k);
/// What a pad button shows.
std::string ButtonLabel(GamepadButton b);

}  // namespace eng

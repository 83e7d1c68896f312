#pragma once
// The JSON object at the top of a settings file, read the same way for every settings file of the game.
#include <optional>
#include <string>

#include "engine/base/Json.h"

namespace eng {

/// None when the file does not exist (the defaults hold); none with a warning ("PATH: WHAT settings
/// ignored: why") when it cannot be opened, is not JSON or is not an object.
std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what);

}  // namespace eng

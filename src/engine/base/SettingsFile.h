#pragma once
// The JSON object at the top of a settings file, read the same way for every settings file of the game.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/base/Json.h"

namespace eng {

/// No settings file is anywhere near this large.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

/// None when the file does not exist (the defaults hold); none with a warning ("PATH: WHAT settings
/// ignored: why") when it cannot be opened, is not a regular file of at most kMaxSettingsBytes, is not
/// JSON, nests deeper than eng::kMaxJsonDepth or is not an object.
std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what);

}  // namespace eng

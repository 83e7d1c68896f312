#pragma once
// Rows of a screen built from a small layout of their own, one per entry of a settings list of
// [widget name, caption]: stat rows whose children carry the same names in every row.
#include <functional>
#include <string>

#include "engine/base/Json.h"

namespace eng {
class GameObject;
}

namespace LayoutRows {
/// Under parent, one row per entry of `rows`, built from content/ui/<rowLayout>.json and named after the
/// entry; the row's text widget `captionWidget` takes the caption. each(name, row) for every row.
void Build(eng::GameObject& parent, const eng::Json& rows, const std::string& rowLayout,
           const std::string& captionWidget,
           const std::function<void(const std::string&, eng::GameObject&)>& each);
}  // namespace LayoutRows

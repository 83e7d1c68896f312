#pragma once
// The controls page (content/ui/popups/controls.json): what each key, pad button and drag does, with the
// keys as they are bound now; the hero shoots by themselves. Opened from the settings screen and the pause
// popup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class ControlsScreen : public eng::Component {
public:
    static eng::GameObject& Open(eng::Transform& canvas);
    static eng::Template MakeTemplate();

    /// A row's text with its keys filled in ("{keys:pause}" is "P / Pause" with the default keys).
    static std::string Fill(const std::string& text);
    void CloseClick();
};

#pragma once
// The question before the game closes to the desktop (content/ui/popups/quit_confirm.json): quitting saves
// the progress and ends the program as closing the window does; staying (the first focus) closes it.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class QuitConfirm : public eng::Component {
public:
    static eng::GameObject& Open(eng::Transform& canvas);
    static eng::Template MakeTemplate();

    void QuitClick();
    void StayClick();
};

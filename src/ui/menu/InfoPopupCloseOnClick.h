#pragma once
// Closes an info popup on a tap, together with the object it was opened with (its backdrop).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

class InfoPopupCloseOnClick : public eng::Component {
public:
    eng::Ref<eng::GameObject> closeWith;
    /// Destroys closeWith if set, then its own object.
    void CloseClick();
};

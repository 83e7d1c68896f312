#pragma once
// The battle's leave confirmation: back closes it (with its backdrop), leave ends the game through the
// pause popup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}
class PopUpPause;

class AreYouSurePopup : public eng::Component {
public:
    eng::Ref<eng::GameObject> thisBlack;
    /// The battle pause popup.
    eng::Ref<PopUpPause> pup;

    void BackClick();
    void LeaveClick();

    /// What leaving costs: the stage the campaign comes back at, or the adventure run.
    static std::string LeaveMessage();

    static eng::Template MakeTemplate();
};

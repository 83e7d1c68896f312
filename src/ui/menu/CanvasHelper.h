#pragma once
// On every canvas (menu and battle): floating messages and the currency fly-outs, and the tablet layout
// switch of the canvas it sits on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}

class CanvasHelper : public eng::Component {
public:
    eng::Template simpleMessage;
    eng::Template getCoinsCrystalsAnimationEl, getCoinsCoinsAnimationEl, getPartsGrayAnimationEl,
        getPartsGreenAnimationEl;
    bool tabletMode = false;

    /// A SimpleMessagePopup under the canvas with this text.
    void SimpleMessage(const std::string& message);
    /// 8 to 11 fly elements of the type's look at goPlace's position.
    void GetCrystalsCoinsDropAnimation(const std::string& type, eng::GameObject& goPlace);

    /// Width over height from which a canvas counts as a tablet.
    static constexpr float kTabletRatio = 0.61f;

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateTabletMode();
    unsigned screenRevision_ = 0;
};

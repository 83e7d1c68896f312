#pragma once
// A caption that sinks with its button while held: pointer down moves it by pressedTextYmargin, pointer
// up puts it back.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class RectTransform;
}

class ButtonChangeState : public eng::Component {
public:
    float pressedTextYmargin = -8;
    eng::Ref<eng::RectTransform> textToChange;
    eng::Vec2 defaultTextPos;
    eng::Ref<eng::RectTransform> rectTransComp;

    void OnPointerDown(const eng::PointerEventData& eventData);
    void OnPointerUp(const eng::PointerEventData& eventData);

protected:
    void Start() override;

private:
    eng::Vec2 defaultMax_;
};

#pragma once
// A viewport over a larger content rectangle that is dragged within bounds. The content never leaves the
// viewport's edges (clamped movement); children outside the viewport get no pointer events when the
// viewport has a RectMask.
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    /// The visible window; its own rectangle when null.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Event<Vec2> onValueChanged;
    /// Canvas units one notch of a mouse wheel moves the content.
    float scrollSensitivity = 160;

    /// 0..1 on each axis: (0, 0) shows the content's lower-left end, (0, 1) its top.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    /// Moves the content by a distance in canvas units, within bounds.
    void ScrollBy(Vec2 canvasDelta);
    /// Scrolls just far enough that `target`, a widget inside the content, is in view with `margin`
    /// canvas units to spare (the keys' focus, a tap from a test).
    void ScrollIntoView(const RectTransform& target, float margin = 24);
    /// Mouse-wheel notches (positive: towards the top of the content).
    void Wheel(float notches);
    /// The visible window.
    RectTransform* View() const;

    unsigned pointerEvents() const override { return kDrag; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    /// The content offset range on each axis (how far it can move).
    Vec2 Slack() const;
    void Clamp();
};

}  // namespace eng

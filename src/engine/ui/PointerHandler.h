#pragma once
// Pointer events of the UI. A component that wants them also derives from PointerHandler and says which
// ones it takes; each event goes to the nearest object at or above the widget under the pointer whose
// handler takes that event, so a button inside a scroll view gets taps while the view gets drags.
#include "engine/base/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, bottom-left origin.
    Vec2 position;
    Vec2 pressPosition;
    /// Movement since the previous event of this pointer.
    Vec2 delta;
    bool dragging = false;
    /// The widget hit when the pointer went down (owned by its scene; valid for the event's call only).
    GameObject* pressed = nullptr;
};

enum PointerEvents : unsigned {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kDrag = 8,  // begin, drag and end come together
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// A mask of PointerEvents this handler takes.
    virtual unsigned pointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Released over the widget it was pressed on, without a drag.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace eng

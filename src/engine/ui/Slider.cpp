/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. A press
 * or drag is projected onto the track, converted to a fraction and passed through SetValue, which
 * limits it, redraws and notifies listeners. Changing the public range or direction moves nothing
 * until UpdateVisuals runs again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float Slider::Clean(float v) const {
    // Accepts a range given backwards, such as minValue 10 and maxValue 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compares cleaned values: with wholeNumbers, going from 2 to 2.3 stays 2 and raises nothing.
    if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    auto axis = [&](Vec2& v) -> float& { return horizontal ? v.x : v.y; };
    if (RectTransform* f = fillRect.Get()) {
        // The bar spans from its start edge to the value along the track.
        axis(f->anchorMin) = reversed ? 1 - t : 0;
        axis(f->anchorMax) = reversed ? 1 : t;
        // New anchors alone leave localPosition stale until Sync rewrites it.
        f->Sync();
    }
    if (RectTransform* h = handleRect.Get()) {
        axis(h->anchorMin) = axis(h->anchorMax) = reversed ? 1 - t : t;
        h->Sync();
    }
}

void Slider::SetFromScreen(Vec2 p) {
    // The track is the fill's (or handle's) parent rectangle, else the slider itself.
    RectTransform* track = nullptr;
    // The fill's own rectangle changes with the value, so it cannot serve as the scale.
    if (RectTransform* f = fillRect.Get()) track = f->parentRectTransform();
    if (!track)
        if (RectTransform* h = handleRect.Get()) track = h->parentRectTransform();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Rect r = track->rect();
    Vec2 l = track->ScreenToLocal(p);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float len = horizontal ? r.width : r.height;
    if (len <= 0) return;
    // On a track 200 wide with a centred pivot, r.x is -100, so l.x = 50 gives 0.75, or 0.25 once
    // reversed.
    float t = horizontal ? (l.x - r.x) / len : (l.y - r.y) / len;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(Clamp01(t));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace eng

#pragma once
// A value between minValue and maxValue. The fill rectangle's upper anchor (or lower, for reversed
// directions) follows the normalised value, as a progress bar does; dragging sets the value.
#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    /// The bar that grows with the value (its anchors are set by the slider).
    Ref<RectTransform> fillRect;
    /// Moves along the track with the value.
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers), updates the fill and raises onValueChanged on a change.
    void SetValue(float v);
    /// Sets it without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    /// Places the fill and handle for the current value.
    void UpdateVisuals();

    unsigned pointerEvents() const override { return kPointerDown | kDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void SetFromScreen(Vec2 p);
    float Clean(float v) const;
    float value_ = 0;
};

}  // namespace eng

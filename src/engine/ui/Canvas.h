#pragma once
// A root of widgets drawn over the screen. The canvas object's rectangle fills the screen in canvas
// units: the reference resolution (1080 x 1920) scaled to the window by matching its width, its height or
// a blend (matchWidthOrHeight 0 = width, 1 = height), the way a phone game adapts to tablets. Its
// Transform sits at the screen centre with the scale factor as scale, so a widget's world position is its
// screen position in pixels. Canvases are drawn and hit-tested by sortingOrder, then creation order.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Scene;

class Canvas final : public Component {
public:
    template <class U>
    friend constexpr std::uint8_t HooksOf();
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    /// Scaled so the whole reference rectangle stays inside the screen at any shape (by height on screens
    /// wider than it, by width on narrower ones), instead of by matchWidthOrHeight.
    bool fitInside = false;
    int sortingOrder = 0;
    /// Placed in the world by its Transform (bars over enemies) instead of over the screen; not hit-tested.
    bool worldSpace = false;

    /// The player's interface size (1: as laid out) for every screen canvas. Above 1 a canvas grows only as
    /// far as it keeps minimumUnits, so the screens laid out for the reference still fit.
    static inline float uiScale = 1;
    static inline Vec2 minimumUnits{1040, 1760};

    /// Canvas units to pixels for the current screen.
    float scaleFactor() const;
    /// Places the canvas over the screen and lays out every widget below it (once a frame by itself).
    void UpdateLayout();
    /// A screen point (pixels, bottom-left origin) in canvas units from the lower-left corner.
    Vec2 ScreenToCanvas(Vec2 screen) const;

    /// True for a canvas nested inside another canvas (laid out as an ordinary widget).
    bool nested() const;
    /// Placed over the screen: not world-space and not inside another rectangle.
    bool overScreen() const;
    /// Creation order, the tie-break of sortingOrder.
    long long serial() const { return serial_; }

protected:
    void Awake() override;
    void Update() override;

private:
    long long serial_ = 0;
    /// The scene of its object (which owns it).
    const Scene* scene_ = nullptr;
};

}  // namespace eng

#pragma once
// The rectangle layout of a widget, relative to its parent's rectangle. Anchors are fractions of the
// parent rectangle (equal anchors pin a point, different ones stretch); the pivot is a fraction of this
// rectangle; anchoredPosition is the pivot's offset from the anchor point. Units are canvas units (the
// reference resolution); the canvas scales them to pixels. Screen points have their origin at the
// bottom-left of the window, y up.
//
// The object's Transform stays the source of its world position, rotation and scale: the rectangle
// keeps transform().localPosition in step with anchoredPosition, so tweens on either one work, and
// after a parent changes size the layout pass keeps anchoredPosition and moves localPosition. A widget
// created under its parent takes its place from its anchors; one instantiated at a world position
// (Instantiate(t, parent, at)) stays there.
#include <array>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

class Canvas;

/// Where an object sits in the world: composed from the root down in one walk (O(depth)).
struct WorldFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    static WorldFrame Of(const Transform& t);
    /// The frame of a child whose local values are in t.
    WorldFrame Child(const Transform& t) const;
    Vec2 ToWorld(Vec2 local) const;
    Vec2 ToLocal(Vec2 world) const;
};

/// Final: the UI passes find rectangles by exact type.
class RectTransform final : public Component {
public:
    template <class U>
    friend constexpr std::uint8_t HooksOf();
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size minus the anchors' extent: the size itself when the anchors meet.
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    /// Lower-left corner's offset from the lower-left anchor.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    /// Upper-right corner's offset from the upper-right anchor.
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);
    /// Anchors 0..1 with zero offsets: fills the parent.
    void Stretch();
    /// A point anchor with its pivot; anchoredPosition stays, now measured from the new anchor.
    void SetAnchor(Vec2 anchor, Vec2 pivotAt);

    /// The rectangle in its own space, the pivot at the origin.
    Rect rect() const;
    /// The same for a known parent rectangle (passes that walk the tree hand it down).
    Rect RectIn(const Rect& parent) const;
    Vec2 size() const { return rect().size(); }
    /// The parent's rectangle in the parent's space (the canvas' for a canvas root).
    Rect parentRect() const;
    /// RectTransform of the parent object, if it has one.
    RectTransform* parentRectTransform() const;

    /// Corners in world space (screen pixels under a screen canvas): lower-left, upper-left,
    /// upper-right, lower-right.
    std::array<Vec2, 4> WorldCorners() const;
    /// The axis-aligned bounds of the world corners: what the renderer fills, what hit tests use.
    Rect ScreenRect() const;
    /// Whether a screen point falls inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vec2 p) const;
    /// A screen point in this rectangle's own space (pivot at the origin).
    Vec2 ScreenToLocal(Vec2 p) const;

    /// Corners for a known world frame of this object.
    std::array<Vec2, 4> CornersIn(const WorldFrame& f, const Rect& r) const;

    /// Writes localPosition from anchoredPosition against the current parent size (the layout pass).
    void Sync();
    void SyncIn(const Rect& parent);

protected:
    void Awake() override;

private:
    friend class Canvas;
    /// A canvas over the screen sizes its own rectangle; everything else is anchored in its parent.
    const Canvas* ScreenCanvas() const;
    Vec2 AnchorReference(const Rect& parent) const;
    void Pull(const Rect* parent = nullptr) const;
    void Push(const Rect* parent = nullptr);
    Ref<Canvas> canvas_;
    mutable const Transform* parentSeen_ = nullptr;
    mutable Ref<RectTransform> parentRt_;
    mutable Vec2 anchored_{};
    mutable Vec2 pushed_{};
    mutable bool havePushed_ = false;
    mutable bool placedByTransform_ = false;
};

}  // namespace eng

/*
 * Computes rectangles from anchors, pivot and sizeDelta, and keeps the anchored position in step
 * with the Transform's localPosition. Either side may be changed: Pull adopts a localPosition that
 * differs from the last pushed one, and Push writes the anchored position out. Sync and
 * setAnchoredPosition therefore pull before they push. A screen canvas is the exception, since its
 * size comes from the screen and Push leaves its position alone.
 */
#include "engine/RectTransform.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace eng {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The canvas that places this rectangle over the screen itself (its own size is not anchored).
const Canvas* ScreenCanvas(const RectTransform& rt) {
    const Canvas* c = rt.gameObject().GetComponent<Canvas>();
    return c && !c->nested() && !c->worldSpace ? c : nullptr;
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

// The result is in local space with the pivot at the origin. A parent 200 wide, anchors at 0 and 1
// and a sizeDelta of -20 give a width of 180, which a pivot of 0.5 places from -90 to 90.
Rect RectTransform::rect() const {
    Vec2 size;
    Vec2 piv = pivot;
    if (const Canvas* c = ScreenCanvas(*this)) {
        float s = c->scaleFactor();
        size = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
        piv = {0.5f, 0.5f};
    } else {
        Rect p = parentRect();
        size = Mul(p.size(), anchorMax - anchorMin) + sizeDelta;
    }
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

// The point in the parent's space that anchored_ is measured from. For a parent from -100 to 100,
// anchors 0.25 and 0.75 with pivot 0.5 meet at 0.5, which is 0.
Vec2 RectTransform::AnchorReference() const {
    Rect p = parentRect();
    Vec2 at = anchorMin + Mul(anchorMax - anchorMin, pivot);
    return p.min() + Mul(p.size(), at);
}

void RectTransform::Pull() const {
    // Before the first Push there is no pushed_ value to compare with, so localPosition is not
    // taken for a move.
    if (!havePushed_) return;
    const Vec3& lp = transform().localPosition;
    // Someone moved the Transform (a move tween, a placement at a world position): follow it.
    if (lp.x != pushed_.x || lp.y != pushed_.y) {
        anchored_ = Vec2{lp.x, lp.y} - AnchorReference();
        pushed_ = {lp.x, lp.y};
    }
}

void RectTransform::Push() {
    if (ScreenCanvas(*this)) return;
    Vec2 lp = AnchorReference() + anchored_;
    transform().localPosition.x = lp.x;
    transform().localPosition.y = lp.y;
    pushed_ = lp;
    havePushed_ = true;
}

void RectTransform::Sync() {
    Pull();
    Push();
}

void RectTransform::Awake() {
    Sync();
}

Vec2 RectTransform::anchoredPosition() const {
    Pull();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Pull();
    anchored_ = p;
    Push();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta, pivot);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::setOffsetMin(Vec2 v) {
    // The opposite edge must stay put. With width 100, pivot 0.5 and d = 10, the size drops to 90
    // and the position rises by 5, so the far offset remains 50.
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    setAnchoredPosition(anchoredPosition() + Mul(d, Vec2{1, 1} - pivot));
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    setAnchoredPosition(anchoredPosition() + Mul(d, pivot));
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

void RectTransform::SetAnchor(Vec2 anchor, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    // anchored_ keeps its value, so the rectangle moves to the same offset from the new anchor.
    Push();
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Pull();
    Rect r = rect();
    const Transform& t = transform();
    auto at = [&](float x, float y) {
        Vec3 w = t.TransformPoint({x, y, 0});
        return Vec2{w.x, w.y};
    };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() const {
    auto c = WorldCorners();
    // Under rotation no fixed corner is the lowest or highest, so all four are compared; the
    // result is the enclosing upright box.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) const {
    Pull();
    Vec3 l = transform().InverseTransformPoint({p.x, p.y, 0});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    // A collapsed scale has no area to hit (popups start at scale 0.01, not 0).
    Vec3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return rect().Contains(ScreenToLocal(p));
}

}  // namespace eng

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLookup.h"

namespace eng {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
float Inv(float v) {
    return std::fabs(v) > 1e-9f ? 1.0f / v : 0.0f;
}
}  // namespace

WorldFrame WorldFrame::Of(const Transform& t) {
    // Root first, so each level is one composition instead of a walk up per query.
    const Transform* chain[32];
    int n = 0;
    const Transform* p = &t;
    for (; p && n < 32; p = p->parent()) chain[n++] = p;
    WorldFrame f = p ? Of(*p) : WorldFrame{};
    for (int i = n - 1; i >= 0; --i) f = f.Child(*chain[i]);
    return f;
}

WorldFrame WorldFrame::Child(const Transform& t) const {
    return {position + rotation * Vec3::Scale(scale, t.localPosition), rotation * t.localRotation,
            Vec3::Scale(scale, t.localScale)};
}

Vec2 WorldFrame::ToWorld(Vec2 l) const {
    Vec3 w = position + rotation * Vec3{scale.x * l.x, scale.y * l.y, 0};
    return {w.x, w.y};
}

Vec2 WorldFrame::ToLocal(Vec2 w) const {
    Vec3 r = rotation.Inverse() * (Vec3{w.x, w.y, 0} - position);
    return {r.x * Inv(scale.x), r.y * Inv(scale.y)};
}

RectTransform* RectTransform::parentRectTransform() const {
    const Transform* p = transform().parent();
    if (!p) return nullptr;
    // Parents rarely change; remember the last one found (a missing one is looked up again).
    if (p == parentSeen_)
        if (RectTransform* rt = parentRt_.Get()) return rt;
    RectTransform* rt = ui_detail::Exact<RectTransform>(p->gameObject());
    parentSeen_ = p;
    parentRt_ = rt;
    return rt;
}

const Canvas* RectTransform::ScreenCanvas() const {
    const Canvas* c = canvas_.Get();
    return c && !c->worldSpace && !parentRectTransform() ? c : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    Vec2 size;
    Vec2 piv = pivot;
    if (const Canvas* c = ScreenCanvas()) {
        float s = c->scaleFactor();
        size = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
        piv = {0.5f, 0.5f};
    } else {
        size = Mul(parent.size(), anchorMax - anchorMin) + sizeDelta;
    }
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    return RectIn(ScreenCanvas() ? Rect{} : parentRect());
}

Vec2 RectTransform::AnchorReference(const Rect& p) const {
    Vec2 at = anchorMin + Mul(anchorMax - anchorMin, pivot);
    return p.min() + Mul(p.size(), at);
}

void RectTransform::Pull(const Rect* parent) const {
    if (!havePushed_) {
        if (!placedByTransform_) return;
        // Placed before the layout knew it (instantiated at a position): keep that spot.
        const Vec3& lp = transform().localPosition;
        anchored_ = Vec2{lp.x, lp.y} - AnchorReference(parent ? *parent : parentRect());
        pushed_ = {lp.x, lp.y};
        havePushed_ = true;
        placedByTransform_ = false;
        return;
    }
    const Vec3& lp = transform().localPosition;
    // Someone moved the Transform (a move tween, a placement at a world position): follow it.
    if (lp.x != pushed_.x || lp.y != pushed_.y) {
        anchored_ = Vec2{lp.x, lp.y} - AnchorReference(parent ? *parent : parentRect());
        pushed_ = {lp.x, lp.y};
    }
}

void RectTransform::Push(const Rect* parent) {
    if (ScreenCanvas()) return;
    Vec2 lp = AnchorReference(parent ? *parent : parentRect()) + anchored_;
    transform().localPosition.x = lp.x;
    transform().localPosition.y = lp.y;
    pushed_ = lp;
    havePushed_ = true;
}

void RectTransform::Sync() {
    Rect p = parentRect();
    SyncIn(p);
}

void RectTransform::SyncIn(const Rect& parent) {
    Pull(&parent);
    Push(&parent);
}

void RectTransform::Awake() {
    // An object created under its parent sits at the parent's origin and takes its place from the
    // anchors; one instantiated at a position keeps that position. Instantiating under a parent with no
    // position puts the root at the world origin, which is not a placement either.
    const Vec3& lp = transform().localPosition;
    Vec3 world = transform().position();
    placedByTransform_ = (lp.x != 0 || lp.y != 0) && (world.x != 0 || world.y != 0);
    if (!placedByTransform_) Push();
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
    Pull();
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    Push();
}

std::array<Vec2, 4> RectTransform::CornersIn(const WorldFrame& f, const Rect& r) const {
    return {f.ToWorld({r.x, r.y}), f.ToWorld({r.x, r.y + r.height}),
            f.ToWorld({r.x + r.width, r.y + r.height}), f.ToWorld({r.x + r.width, r.y})};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Pull();
    return CornersIn(WorldFrame::Of(transform()), rect());
}

Rect RectTransform::ScreenRect() const {
    auto c = WorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) const {
    Pull();
    return WorldFrame::Of(transform()).ToLocal(p);
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    // A collapsed scale has no area to hit (popups start at scale 0.01, not 0).
    WorldFrame f = WorldFrame::Of(transform());
    if (f.scale.x == 0 || f.scale.y == 0) return false;
    Pull();
    return rect().Contains(f.ToLocal(p));
}

}  // namespace eng

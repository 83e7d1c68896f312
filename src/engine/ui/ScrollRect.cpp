/*
 * Slides a content rectangle behind a viewport without leaving a gap at its edges. Drags, wheel
 * notches, jumps to a normalized position and bringing a widget into view all become an offset for
 * ScrollBy, which moves the content, clamps it and reports a changed position. Bounds are measured
 * afresh in the viewport's space on each call; the scroll offset itself lives only in the
 * content's anchoredPosition.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
struct Bounds {
    Vec2 lo, hi;
};

// The corners of `of` in the space of `in`.
Bounds BoundsIn(const RectTransform& of, const RectTransform& in) {
    auto c = of.WorldCorners();
    // Starts from a real corner, since a zero start would stretch the bounds to the view's origin.
    Bounds b{in.ScreenToLocal(c[0]), in.ScreenToLocal(c[0])};
    for (const Vec2& p : c) {
        Vec2 l = in.ScreenToLocal(p);
        b.lo = {std::min(b.lo.x, l.x), std::min(b.lo.y, l.y)};
        b.hi = {std::max(b.hi.x, l.x), std::max(b.hi.y, l.y)};
    }
    return b;
}

float CanvasScale(const Component& c) {
    const Canvas* canvas = c.gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::Slack() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Bounds b = BoundsIn(*c, *v);
    Rect vr = v->rect();
    // Zero on an axis where the content fits, which normalizedPosition tests before it divides.
    return {std::max(0.f, (b.hi.x - b.lo.x) - vr.width), std::max(0.f, (b.hi.y - b.lo.y) - vr.height)};
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Bounds b = BoundsIn(*c, *v);
    Rect vr = v->rect();
    // Content smaller than the view sticks to its left and top; larger content leaves no gap at an edge.
    auto fit = [](float lo, float hi, float vlo, float vhi, bool stickHigh) -> float {
        if (hi - lo <= vhi - vlo) return stickHigh ? vhi - hi : vlo - lo;
        if (lo > vlo) return vlo - lo;
        if (hi < vhi) return vhi - hi;
        return 0;
    };
    // With a view from 0 to 400 and content from -500 to 300, the top falls short by 100, so the
    // content shifts up 100. A disabled axis is left alone.
    Vec2 shift{horizontal ? fit(b.lo.x, b.hi.x, vr.x, vr.x + vr.width, false) : 0,
               vertical ? fit(b.lo.y, b.hi.y, vr.y, vr.y + vr.height, true) : 0};
    if (shift.x != 0 || shift.y != 0) c->setAnchoredPosition(c->anchoredPosition() + shift);
}

void ScrollRect::ScrollBy(Vec2 d) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Compared with the position after clamping, so pushing against an edge raises no event.
    Vec2 before = normalizedPosition();
    c->setAnchoredPosition(c->anchoredPosition() + d);
    Clamp();
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Raise(after);
}

void ScrollRect::ScrollIntoView(const RectTransform& target, float margin) {
    RectTransform* v = View();
    if (!v || !content) return;
    const Bounds b = BoundsIn(target, *v);
    const Rect vr = v->rect();
    auto into = [margin](float lo, float hi, float vlo, float vhi) -> float {
        if (hi > vhi - margin) return vhi - margin - hi;  // a target taller than the view shows its top
        if (lo < vlo + margin) return vlo + margin - lo;
        return 0;
    };
    // With margin 24 and a view from 0 to 400, a target at 390 to 450 must end at 376, so the
    // content moves by -74.
    ScrollBy({into(b.lo.x, b.hi.x, vr.x, vr.x + vr.width), into(b.lo.y, b.hi.y, vr.y, vr.y + vr.height)});
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {0, 1};
    Bounds b = BoundsIn(*c, *v);
    Rect vr = v->rect();
    Vec2 slack = Slack();
    Vec2 n{0, 1};
    if (slack.x > 0) n.x = Clamp01((vr.x - b.lo.x) / slack.x);
    // Content 1000 high in a view of 400 has slack 600; with its top 150 above the view's top, y
    // is 1 - 150 / 600 = 0.75.
    if (slack.y > 0) n.y = Clamp01(1 - (b.hi.y - (vr.y + vr.height)) / slack.y);
    return n;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Vec2 now = normalizedPosition();
    Vec2 slack = Slack();
    // Moving the content right shows its left part, so x grows against the offset.
    Vec2 d{horizontal ? -(Clamp01(p.x) - now.x) * slack.x : 0,
           vertical ? -(Clamp01(p.y) - now.y) * slack.y : 0};
    // Going from y = 1 to 0.5 with slack 600 gives +300: the content moves up and shows lower
    // parts.
    ScrollBy(d);
}

void ScrollRect::Wheel(float notches) {
    // Notches towards the top bring the content's top into view: the content moves down.
    ScrollBy({0, -notches * scrollSensitivity});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {}

void ScrollRect::OnDrag(const PointerEventData& e) {
    // The delta is in screen pixels: at scale factor 2, a 30 pixel drag moves the content 15
    // canvas units.
    ScrollBy(e.delta / CanvasScale(*this));
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // Catches content that was resized since the last drag step; unlike ScrollBy, this raises no
    // event.
    Clamp();
}

}  // namespace eng

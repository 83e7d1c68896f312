/*
 * Builds tweens for widget properties by handing a getter and a setter to the shared helper On,
 * which wraps them for To. The widget's object is the tween's target, while the property is
 * reached through a handle to the component, so a component removed early turns the remaining
 * steps into no-ops.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::Tweens {

namespace {
// Targets the widget's object; the component is held by a handle, since it may be removed on its own.
template <class T, class C, class Get, class Set>
TweenPtr On(C& c, T end, float duration, Get get, Set set) {
    // The lambdas outlive this call, so they copy the handle rather than keep the reference c.
    // Once the component is gone, reading gives a default T and writing does nothing.
    Ref<C> ref(&c);
    return To<T>(
        &c.gameObject(), [ref, get]() -> T { return ref ? get(*ref) : T{}; },
        [ref, set](const T& v) {
            if (ref) set(*ref, v);
        },
        end, duration);
}
}  // namespace

TweenPtr AnchorPos(RectTransform& rt, Vec2 end, float duration) {
    return On<Vec2>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vec2& v) { r.setAnchoredPosition(v); });
}

TweenPtr AnchorPosX(RectTransform& rt, float end, float duration) {
    return On<float>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, const float& x) {
            // Takes y afresh at each step, so a tween of y, or code that sets it, can run at the
            // same time without being undone.
            r.setAnchoredPosition({x, r.anchoredPosition().y});
        });
}

TweenPtr AnchorPosY(RectTransform& rt, float end, float duration) {
    return On<float>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, const float& y) {
            r.setAnchoredPosition({r.anchoredPosition().x, y});
        });
}

TweenPtr SizeDelta(RectTransform& rt, Vec2 end, float duration) {
    return On<Vec2>(
        rt, end, duration, [](RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, const Vec2& v) { r.sizeDelta = v; });
}

TweenPtr ColorTo(Graphic& g, Color end, float duration) {
    return On<Color>(
        g, end, duration, [](Graphic& x) { return x.color; },
        [](Graphic& x, const Color& c) { x.color = c; });
}

// Touches alpha alone and leaves the other channels to others. ColorTo writes the whole colour,
// alpha included, so the two compete when run together on one graphic.
TweenPtr Fade(Graphic& g, float alpha, float duration) {
    return On<float>(
        g, alpha, duration, [](Graphic& x) { return x.color.a; },
        [](Graphic& x, const float& a) { x.color.a = a; });
}

TweenPtr Fade(CanvasGroup& g, float alpha, float duration) {
    return On<float>(
        g, alpha, duration, [](CanvasGroup& x) { return x.alpha; },
        [](CanvasGroup& x, const float& a) { x.alpha = a; });
}

TweenPtr FillAmount(Image& img, float end, float duration) {
    // Keeps the fill within 0 to 1 even if a step overshoots: 1.05 is stored as 1.
    return On<float>(
        img, end, duration, [](Image& x) { return x.fillAmount; },
        [](Image& x, const float& f) { x.fillAmount = Clamp01(f); });
}

}  // namespace eng::Tweens

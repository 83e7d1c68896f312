/*
 * Turns one pointer's press and drag into a stick deflection of at most length 1. A press claims
 * the pointer id and fixes the centre, drags with the same id update the deflection and the knob,
 * and release, end of drag or disabling clear it all through Release. Direction reads that state
 * or falls back to the other input sources.
 */
#include "engine/input/FloatingJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
Vec2 ClampToCircle(Vec2 v) {
    float l = v.Length();
    return l > 1 ? v / l : v;
}
}  // namespace

void FloatingJoystick::Start() {
    if (hideWhenIdle)
        if (RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
}

float FloatingJoystick::Radius() const {
    float r = radius;
    if (RectTransform* bg = background.Get()) r = bg->size().x / 2;
    // A radius or handleRange that is not above 0 counts as 1, so OnDrag can divide by the result.
    return (r > 0 ? r : 1) * (handleRange > 0 ? handleRange : 1);
}

Vec2 FloatingJoystick::Direction() const {
    if (auto bot = Input::botStick()) return ClampToCircle(*bot);
    if (dragging_) return drag_;
    Vec2 k = Input::KeyboardStick();
    if (k.x != 0 || k.y != 0) return k;
    return Input::GamepadStick();
}

void FloatingJoystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ >= 0) return;  // a second finger does not move the stick
    pointer_ = e.pointerId;
    dragging_ = true;
    drag_ = {};
    centre_ = e.position;
    if (RectTransform* bg = background.Get()) {
        Transform& t = bg->transform();
        Vec3 at = t.parent() ? t.parent()->InverseTransformPoint({e.position.x, e.position.y, 0})
                             : Vec3{e.position.x, e.position.y, 0};
        t.localPosition = {at.x, at.y, t.localPosition.z};
        bg->Sync();
        bg->gameObject().SetActive(true);
    }
    if (RectTransform* h = handle.Get()) h->setAnchoredPosition({});
}

void FloatingJoystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    float unitsPerPixel = 1;
    const Vec3 s = transform().lossyScale();
    // The radius is in canvas units, the pointer in pixels. At a scale of 2, a 120 pixel drag is
    // 60 units, half of a 120 unit radius.
    if (s.x > 1e-6f) unitsPerPixel = 1 / s.x;
    Vec2 offset = (e.position - centre_) * unitsPerPixel;
    drag_ = ClampToCircle(offset / Radius());
    if (RectTransform* h = handle.Get()) h->setAnchoredPosition(drag_ * Radius());
}

void FloatingJoystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void FloatingJoystick::OnEndDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void FloatingJoystick::OnDisable() {
    Release();
}

// Clearing pointer_ frees the stick for the next press, and makes a second end event of the same
// gesture fail the id check.
void FloatingJoystick::Release() {
    pointer_ = -1;
    dragging_ = false;
    drag_ = {};
    if (RectTransform* h = handle.Get()) h->setAnchoredPosition({});
    if (hideWhenIdle)
        if (RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
}

}  // namespace eng

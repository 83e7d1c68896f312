/*
 * Hides its own object in Start and brings it back through a delayed call that scales it up from
 * zero.
 */
#include "ui/menu/ElementLateView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

// Invoke looks View up by this name, so it is registered in Awake, before Start schedules it.
void ElementLateView::Awake() {
    RegisterOp("View", [this] { View(); });
}

void ElementLateView::Start() {
    if (viewDelay <= 0) return;
    // Saved now because View sets the scale to zero before growing back to this value.
    originalScale = transform().localScale;
    gameObject().SetActive(false);
    Invoke("View", viewDelay);
}

void ElementLateView::View() {
    transform().localScale = eng::Vec3{};
    gameObject().SetActive(true);
    eng::Tweens::Scale(transform(), originalScale, 0.3f);
}

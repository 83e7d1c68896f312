/*
 * Fits a screen canvas to the screen and lays out the objects below it. UpdateLayout first settles
 * the canvas's own transform, then LayOut walks down from parent to child. Awake adds a
 * RectTransform if there is none and asks for the scene's UiSystem, which Update repeats when the
 * scene has none.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UiSystem.h"

namespace eng {

namespace {
long long g_canvasSerial = 0;

// Parents are synced before their children because a RectTransform derives its position from its
// parent's rect. A destroyed child is skipped with everything below it.
void LayOut(GameObject& go) {
    if (auto* grid = go.GetComponent<GridLayoutGroup>()) grid->Arrange();
    for (Transform* ch : go.transform().children()) {
        GameObject& c = ch->gameObject();
        if (c.destroyed()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) rt->Sync();
        LayOut(c);
    }
}
}  // namespace

void Canvas::Awake() {
    serial_ = ++g_canvasSerial;
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    UiSystem::For(gameObject().scene());
}

void Canvas::Update() {
    // A canvas kept across a scene load now lives in a scene that may have no UI yet.
    if (!gameObject().scene().FindService<UiSystem>()) UiSystem::For(gameObject().scene());
}

bool Canvas::nested() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

// Blends the two ratios as logarithms, so opposite deviations cancel: a screen twice as wide and
// half as high as the reference gives 1 and -1, and a match of 0.5 yields scale 1.
float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

void Canvas::UpdateLayout() {
    if (!worldSpace && !nested()) {
        Transform& t = transform();
        float s = scaleFactor();
        t.setRotation(Quat::Identity());
        t.setPosition({static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0});
        // Dividing by the parent's scale makes the canvas end up at s in the world: s = 2 under a
        // parent scaled 0.5 needs a local scale of 4.
        Vec3 ps = t.parent() ? t.parent()->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        t.localScale = {div(s, ps.x), div(s, ps.y), div(1, ps.z)};
    } else if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->Sync();
    }
    LayOut(gameObject());
}

}  // namespace eng

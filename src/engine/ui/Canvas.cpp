#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
long long g_canvasSerial = 0;

// Top-down, handing each level its parent's rectangle so no widget walks up the tree. A grid places
// (and may resize) its cells before they are laid out.
void LayOut(GameObject& go, const Rect& own) {
    for (Transform* ch : go.transform().children()) {
        GameObject& c = ch->gameObject();
        if (c.destroyed()) continue;
        if (auto* rt = ui_detail::Exact<RectTransform>(c)) {
            rt->SyncIn(own);
            if (auto* grid = ui_detail::Exact<GridLayoutGroup>(c)) grid->Arrange();
            LayOut(c, rt->RectIn(own));
        } else {
            LayOut(c, Rect{});
        }
    }
}
}  // namespace

void Canvas::Awake() {
    serial_ = ++g_canvasSerial;
    auto* rt = ui_detail::Exact<RectTransform>(gameObject());
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rt->canvas_ = this;
    UiSystem::For(gameObject().scene()).Register(*this);
    scene_ = &gameObject().scene();
    // Over the screen from the start, so widgets placed before the first frame land where asked; only a
    // fresh root, since a canvas on a moved object is about to be made a world-space one.
    const Transform& t = transform();
    if (!t.parent() && t.localPosition == Vec3{} && t.localScale == Vec3::One() && t.localRotation == Quat{})
        UpdateLayout();
}

void Canvas::Update() {
    // A canvas kept across a scene load now lives in a scene whose UI does not know it yet.
    if (scene_ != &gameObject().scene()) {
        scene_ = &gameObject().scene();
        UiSystem::For(gameObject().scene()).Register(*this);
    }
}

bool Canvas::nested() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (ui_detail::Exact<Canvas>(p->gameObject())) return true;
    return false;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    const bool wider = static_cast<float>(Screen::width()) * referenceResolution.y >
                       static_cast<float>(Screen::height()) * referenceResolution.x;
    const float m = fitInside ? (wider ? 1.f : 0.f) : Clamp01(matchWidthOrHeight);
    const float s = std::exp2(lw + (lh - lw) * m);
    if (worldSpace || uiScale == 1) return s;
    if (uiScale < 1) return s * std::max(uiScale, 0.1f);
    const float fit = std::min(static_cast<float>(Screen::width()) / minimumUnits.x,
                               static_cast<float>(Screen::height()) / minimumUnits.y);
    return std::max(s, std::min(s * uiScale, fit));
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

bool Canvas::overScreen() const {
    auto* rt = ui_detail::Exact<RectTransform>(gameObject());
    return rt && rt->ScreenCanvas() == this;
}

void Canvas::UpdateLayout() {
    auto* rt = ui_detail::Exact<RectTransform>(gameObject());
    if (!rt) return;
    if (overScreen()) {
        Transform& t = transform();
        float s = scaleFactor();
        t.setRotation(Quat::Identity());
        t.setPosition({static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0});
        Vec3 ps = t.parent() ? t.parent()->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        t.localScale = {div(s, ps.x), div(s, ps.y), div(1, ps.z)};
    } else {
        rt->Sync();
    }
    if (auto* grid = ui_detail::Exact<GridLayoutGroup>(gameObject())) grid->Arrange();
    LayOut(gameObject(), rt->rect());
}

}  // namespace eng

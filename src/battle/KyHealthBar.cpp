/*
 * Builds a small world-space health bar from UI parts and keeps its fill and colour in step with
 * the health it is given. Create makes the objects and wires the slider to its fill; owners then
 * set the maximum first and the current health after it, as the colour depends on their ratio.
 */
#include "battle/KyHealthBar.h"

#include "battle/FaceCamera_Late.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

KyHealthBar& KyHealthBar::Create(eng::GameObject& parent, eng::Vec3 offset, eng::Vec2 size) {
    eng::Scene& scene = parent.scene();
    eng::GameObject& bar = scene.CreateObject("HealthBar", &parent.transform());
    bar.transform().localPosition = offset;
    auto& canvas = bar.AddComponent<eng::Canvas>();
    canvas.worldSpace = true;
    // Canvas units are hundredths of a world unit, so the bar's rectangle reads like a UI widget.
    constexpr float kUnits = 100;
    // The scale cancels the enlarged units: the default 1.2 by 0.15 bar becomes a 120 by 15
    // rectangle and still measures 1.2 by 0.15 in the parent's space.
    bar.transform().localScale = {1 / kUnits, 1 / kUnits, 1 / kUnits};
    auto* rect = bar.GetComponent<eng::RectTransform>();
    rect->sizeDelta = {size.x * kUnits, size.y * kUnits};
    auto& back = bar.AddComponent<eng::Image>();
    back.color = {0.1f, 0.1f, 0.1f, 0.8f};
    back.raycastTarget = false;
    auto& slider = bar.AddComponent<eng::Slider>();

    eng::GameObject& fill = scene.CreateObject("Fill", &bar.transform());
    auto& fillRect = fill.AddComponent<eng::RectTransform>();
    fillRect.Stretch();
    auto& fillImage = fill.AddComponent<eng::Image>();
    // The bar is display only, so neither image takes pointer input, and the slider is not
    // interactable.
    fillImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    slider.interactable = false;
    bar.AddComponent<FaceCamera_Late>();

    auto& hb = bar.AddComponent<KyHealthBar>();
    hb.slider = &slider;
    hb.filler = &fillImage;
    // The bar starts full and green, at 1 of 1, until its owner sets real values.
    slider.maxValue = 1;
    slider.SetValue(1);
    fillImage.color = hb.gradient.Evaluate(1);
    return hb;
}

void KyHealthBar::Awake() {
    RegisterOp("hideHealthBar", [this] { hideHealthBar(); });
}

// This also fills the bar but leaves its colour alone; setHealth updates that.
void KyHealthBar::setMaxHealth(int health) {
    if (!slider) return;
    slider->maxValue = static_cast<float>(health);
    slider->SetValue(static_cast<float>(health));
}

void KyHealthBar::setHealth(int health) {
    if (slider) {
        slider->SetValue(static_cast<float>(health));
        // 750 of 1000 gives 0.75, halfway between the ramp's yellow and green.
        if (filler) filler->color = gradient.Evaluate(slider->normalizedValue());
    }
    if (health <= 0) hideHealthBar();
}

void KyHealthBar::hideHealthBar() {
    gameObject().SetActive(false);
}

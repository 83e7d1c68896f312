#include "battle/KyHealthBar.h"

#include "engine/GameObject.h"

void KyHealthBar::Awake() {
    RegisterOp("hideHealthBar", [this] { hideHealthBar(); });
}

void KyHealthBar::setMaxHealth(int health) {
    if (!slider) return;
    slider->maxValue = static_cast<float>(health);
    slider->SetValue(static_cast<float>(health));
}

void KyHealthBar::setHealth(int health) {
    if (slider) {
        slider->SetValue(static_cast<float>(health));
        if (filler) filler->color = gradient.Evaluate(slider->normalizedValue());
    }
    if (health <= 0) hideHealthBar();
}

void KyHealthBar::hideHealthBar() {
    gameObject().SetActive(false);
}

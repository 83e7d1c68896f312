/*
 * Shows a health fraction on a filled image, with a flat colour chosen by threshold instead of a
 * blend.
 */
#include "battle/HealthBarHandler.h"

#include "engine/core/GameObject.h"

void HealthBarHandler::Start() {
    // An image on this object replaces the assigned one; without one, the assigned image is kept.
    if (auto* img = GetComponent<eng::Image>()) HealthBarImage = img;
}

void HealthBarHandler::SetHealthBarValue(float value) {
    if (!HealthBarImage) return;
    HealthBarImage->fillAmount = value;
    // Both limits are exclusive: exactly 0.2 is yellow, 0.4 green.
    if (value < 0.2f)
        SetHealthBarColor({1, 0, 0, 1});
    else if (value < 0.4f)
        SetHealthBarColor({1, 0.92f, 0.016f, 1});
    else
        SetHealthBarColor({0, 1, 0, 1});
}

float HealthBarHandler::GetHealthBarValue() const {
    return HealthBarImage ? HealthBarImage->fillAmount : 0.f;
}

void HealthBarHandler::SetHealthBarColor(eng::Color healthColor) {
    if (HealthBarImage) HealthBarImage->color = healthColor;
}

#pragma once
// A widget that appears late: hidden when first active, it grows in after viewDelay seconds (so a
// player reads the popup before the way out shows).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

class ElementLateView : public eng::Component {
public:
    /// Seconds before it shows; 0 or less shows it at once.
    float viewDelay = 2;
    eng::Vec3 originalScale = eng::Vec3::One();

    /// Scale 0, show, grow to originalScale in 0.3 s (invoked by name).
    void View();

protected:
    void Awake() override;
    void Start() override;
};

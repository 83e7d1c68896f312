#pragma once
// The health bar over the hero and over every enemy: a slider whose fill takes the gradient's colour at
// the current fraction. A bar set to 0 or less hides itself.
#include "battle/Gradient.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Slider.h"

class KyHealthBar : public eng::Component {
public:
    eng::Ref<eng::Slider> slider;
    Gradient gradient = Gradient::HealthRamp();
    /// The slider's filled image.
    eng::Ref<eng::Image> filler;

    void setMaxHealth(int health);
    void setHealth(int health);
    void hideHealthBar();

protected:
    void Awake() override;
};

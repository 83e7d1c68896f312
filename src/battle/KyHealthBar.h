#pragma once
// The health bar over the hero and over every enemy: a slider whose fill takes the gradient's colour at
// the current fraction. A bar set to 0 or less hides itself.
#include "battle/Gradient.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class KyHealthBar : public eng::Component {
public:
    eng::Ref<eng::Slider> slider;
    Gradient gradient = Gradient::HealthRamp();
    /// The slider's filled image.
    eng::Ref<eng::Image> filler;

    /// A world-space bar under `parent` at `offset`: slider, red-to-green fill, turned to the camera.
    /// `size` is in world units.
    static KyHealthBar& Create(eng::GameObject& parent, eng::Vec3 offset, eng::Vec2 size = {1.2f, 0.15f});

    void setMaxHealth(int health);
    void setHealth(int health);
    void hideHealthBar();

protected:
    void Awake() override;
};

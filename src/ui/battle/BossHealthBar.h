#pragma once
// The boss's health across the top of the battle screen, under the level counter: it can be read from
// anywhere in the arena, whether or not the boss is on the screen. Hidden until a boss is set and once it
// has died.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Enemy;

class BossHealthBar : public eng::Component {
public:
    eng::Ref<Enemy> boss;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> title;
    /// The bar's own object, shown while the boss lives.
    eng::Ref<eng::GameObject> bar;

    /// Follows this enemy, shown with this name.
    void Show(Enemy& enemy, const std::string& name);

protected:
    void Update() override;
};

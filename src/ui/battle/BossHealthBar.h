#pragma once
// The boss's health across the top of the battle screen, under the level counter: it can be read from
// anywhere in the arena, whether or not the boss is on the screen. Hidden until a boss is set and once it
// has died.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Slider.h"
#include "engine/Text.h"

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

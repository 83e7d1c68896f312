#pragma once
// The one fixed shot of the sheriff's pistol and the automator's rifle: at each fire event a bullet towards
// the hero with a 2 degree spread and a range of 1.15 to 1.25 attack radii; its speed is the template's.
// No flash or sound of its own: the clip and the bullet carry those.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class PlayerBullet;
class ZombieMeele;

class FixedShooter : public eng::Component {
public:
    eng::Template playerBullet;
    eng::Ref<eng::GameObject> firePoint;
    eng::Ref<ZombieMeele> zm;

    /// Animation event: the shot; returns the bullet (null without a template or a hero).
    PlayerBullet* fire();

protected:
    void Awake() override;
    void Start() override;
};

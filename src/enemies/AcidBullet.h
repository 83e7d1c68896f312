#pragma once
// An acid shot: where it lands or what it hits (the hero, a wall, a prop) it leaves an acid pool whose
// ticks do the bullet's damage. A dying stinky zombie leaves one at its feet, which turns into a pool at
// once.
#include "battle/PlayerBullet.h"

class AcidBullet : public PlayerBullet {
public:
    /// The pool (an AcidZone).
    eng::Template acidZoneTemplate;
    float zoneKoeffRadius = 1;
    /// Seconds the pool lasts, and between its ticks.
    float zoneDuration = 3;
    float tickTime = 0.5f;

    void FloorContactAction() override;
    void ContactCb() override;

private:
    void CreatePool();
    bool poolMade_ = false;
};

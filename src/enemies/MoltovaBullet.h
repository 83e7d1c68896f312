#pragma once
// The fire bottle: where it breaks it leaves a burning pool of its radius that hurts the hero at each
// tick; the bottle itself deals nothing.
#include "enemies/GrenadeBullet.h"

class MoltovaBullet : public GrenadeBullet {
public:
    /// The fire pool (an AcidZone).
    eng::Template acidZoneTemplate;
    /// Seconds the pool burns, and between its damage ticks.
    float zoneDuration = 3;
    float tickTime = 0.5f;

    void Explode() override;
};

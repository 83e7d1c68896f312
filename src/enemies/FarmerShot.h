#pragma once
// The farmer zombie's shotgun: every fire event is a volley of five bullets, each with its own deviation.
#include "enemies/Shooter.h"

class FarmerShot : public Shooter {
public:
    static constexpr int kVolley = 5;
    void fire() override;
};

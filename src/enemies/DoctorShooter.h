#pragma once
// The doctor zombie: aims, then throws its syringe; it does not aim while a spawner still drops it in.
#include "enemies/AimedShooter.h"

class DoctorShooter : public AimedShooter {
protected:
    void Update() override;
};

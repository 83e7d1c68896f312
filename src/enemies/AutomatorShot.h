#pragma once
// The automator zombie's rifle: its clip raises fire several times for a burst.
#include "enemies/FixedShooter.h"

class AutomatorShot : public FixedShooter {};

#pragma once
// The sheriff zombie's pistol.
#include "enemies/FixedShooter.h"

class SheriffShot : public FixedShooter {};

#pragma once
// The rocket zombie: aims, then fires its rocket (which explodes where it lands or hits).
#include "enemies/AimedShooter.h"

class RocketShooter : public AimedShooter {};

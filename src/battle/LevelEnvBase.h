#pragma once
// Scene data of a level: the points at its doors where wave enemies come up.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class LevelEnvBase : public eng::Component {
public:
    std::vector<eng::Vec3> lvlDoorSpawnPoints;
};

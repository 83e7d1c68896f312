#pragma once
// Scene data of a level: the points at its doors where wave enemies come up.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

class LevelEnvBase : public eng::Component {
public:
    std::vector<eng::Vec3> lvlDoorSpawnPoints;
};

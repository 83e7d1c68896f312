#pragma once
// One row of the level table. The name is also the name of the level's scene.
#include <string>

#include "engine/base/Json.h"

class Level {
public:
    int chapterId = 0;         ///< 1 to 3.
    std::string name;          ///< "c" + chapter + "_" + level number, e.g. "c1_1".
    float healthCoeff = 1;     ///< Scales enemy health and healer heals; divides the kill-speed estimate.
    float dmgCoeff = 1;        ///< Scales enemy damage and level gold; divides the health-speed estimate.
    int healthKitLastMob = 0;  ///< When positive the last kill drops a heal kit.
    bool boss = false;
    bool useInAdventures = true;
    float starterDodge = 0;  ///< Dodge percent points added to the player's for this level.
};

void to_json(eng::Json& j, const Level& l);

#pragma once
// The costs of a craft, computed fresh each time they are shown or paid.
#include "engine/base/Json.h"

struct CraftCalculatedItem {
    int minLvl = 1;
    int maxLvl = 1;
    int resourcesCount = 0;  ///< Parts of the grade below.
    int goldCount = 0;
    int secondNeedTime = 0;
};

void to_json(eng::Json& j, const CraftCalculatedItem& c);

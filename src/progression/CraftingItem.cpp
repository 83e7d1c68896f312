/*
 * Answers the timing questions of a craft and turns crafts and craft costs into JSON objects.
 */
#include "progression/CraftingItem.h"

#include "progression/CraftCalculatedItem.h"
#include "progression/PlayerStats.h"

// Depends on grade and type only, not on the time left; a pair without a table entry throws
// std::invalid_argument.
int CraftingItem::GetCraftAdsSpeedUpSeconds() const {
    return PlayerStats::GetCraftAdsReduceTimeSecond(grade, type);
}

bool CraftingItem::IsReady() const {
    // The bound is inclusive: a craft ending at 12:00:00 is ready at 12:00:00.
    return eng::Clock::Now() >= endTime;
}

void to_json(eng::Json& j, const CraftingItem& c) {
    j = eng::Json{{"slotId", c.slotId},
                  {"type", c.type},
                  {"startTime", c.startTime.ToString()},
                  {"endTime", c.endTime.ToString()},
                  {"level", c.level},
                  {"grade", c.grade},
                  {"adsSpeedUpUsed", c.adsSpeedUpUsed},
                  {"notificationId", c.notificationId}};
}

void to_json(eng::Json& j, const CraftCalculatedItem& c) {
    j = eng::Json{{"minLvl", c.minLvl},
                  {"maxLvl", c.maxLvl},
                  {"resourcesCount", c.resourcesCount},
                  {"goldCount", c.goldCount},
                  {"secondNeedTime", c.secondNeedTime}};
}

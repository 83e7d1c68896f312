#include "progression/SkillItem.h"

#include "data/Fibo.h"
#include "engine/base/Math.h"

std::array<float, 2> SkillItem::GetCurrentStatValue() const {
    return Fibo::GetSkillPlateAddonalValue(currentLevel, dbLink ? dbLink->skillCoeff : 0.f);
}

int SkillItem::GetUpgradePrice() const {
    // Past the levels any player reaches the price no longer fits an int: it stays at the largest one.
    return eng::ToIntClamped(Fibo::GetFibo("skillsCosts", eng::AddClamped(currentLevel, 1)));
}

void to_json(eng::Json& j, const SkillItem& s) {
    j = eng::Json{{"dbLink", s.dbLink ? eng::Json(*s.dbLink) : eng::Json(nullptr)},
                  {"currentLevel", s.currentLevel}};
}

#include "progression/SkillItem.h"

#include "data/Fibo.h"

std::array<float, 2> SkillItem::GetCurrentStatValue() const {
    return Fibo::GetSkillPlateAddonalValue(currentLevel, dbLink ? dbLink->skillCoeff : 0.f);
}

int SkillItem::GetUpgradePrice() const {
    return static_cast<int>(Fibo::GetFibo("skillsCosts", currentLevel + 1));
}

void to_json(eng::Json& j, const SkillItem& s) {
    j = eng::Json{{"dbLink", s.dbLink ? eng::Json(*s.dbLink) : eng::Json(nullptr)},
                  {"currentLevel", s.currentLevel}};
}

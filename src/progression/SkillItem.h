#pragma once
// The player's level of one catalogue skill plate.
#include <array>
#include <memory>

#include "data/SkillPlateItemScriptAble.h"
#include "engine/base/Json.h"

class SkillItem {
public:
    SkillPlateRef dbLink;
    int currentLevel = 0;  ///< 0 when never upgraded; no cap.

    /// [0] the bonus at the current level, [1] what the next level adds.
    std::array<float, 2> GetCurrentStatValue() const;
    /// Gold price of the next level.
    int GetUpgradePrice() const;
};

using SkillItemPtr = std::shared_ptr<SkillItem>;

void to_json(eng::Json& j, const SkillItem& s);

#pragma once
// A skill plate of the catalogue (authored content, read-only at run time).
#include <memory>
#include <string>

#include "engine/base/Json.h"

class SkillPlateItemScriptAble {
public:
    int id = 0;        ///< Unique; the save record stores skill levels by it.
    std::string name;  ///< One of the skill names the stats recognise ("strongBody", ...).
    std::string mainSprite;
    std::string title;
    std::string description;
    int minChapterRequired = 0;  ///< Available once the player's progress is at least 100 times this.
    float skillCoeff = 0;        ///< Scale of the bonus per level.

    int Id() const { return id; }
    const std::string& Name() const { return name; }
    const std::string& MainSprite() const { return mainSprite; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    int MinChapterRequired() const { return minChapterRequired; }
    float SkillCoeff() const { return skillCoeff; }
};

using SkillPlateRef = std::shared_ptr<const SkillPlateItemScriptAble>;

void to_json(eng::Json& j, const SkillPlateItemScriptAble& e);

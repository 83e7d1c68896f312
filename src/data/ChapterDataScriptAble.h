#pragma once
// A campaign chapter of the catalogue (authored content, read-only at run time).
#include <memory>
#include <string>

#include "engine/base/Json.h"

class ChapterDataScriptAble {
public:
    int id = 0;
    bool isActive = false;  ///< Only active chapters are offered for play; others show as coming soon.
    std::string name;
    std::string mainSprite;
    int minPower = 0;
    int maxPower = 0;

    int Id() const { return id; }
    bool IsActive() const { return isActive; }
    const std::string& Name() const { return name; }
    const std::string& MainSprite() const { return mainSprite; }
    int MinPower() const { return minPower; }
    int MaxPower() const { return maxPower; }
};

using ChapterRef = std::shared_ptr<const ChapterDataScriptAble>;

void to_json(eng::Json& j, const ChapterDataScriptAble& e);

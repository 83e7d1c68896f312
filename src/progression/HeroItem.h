#pragma once
// The player's record of one catalogue hero.
#include <memory>

#include "data/CharacterDataScriptAble.h"
#include "engine/base/Json.h"

class HeroItem {
public:
    CharacterRef heroDbLink;
    bool choosed = false;  ///< The hero used in battle; exactly one is chosen.
    bool purchased = false;
};

using HeroItemPtr = std::shared_ptr<HeroItem>;

void to_json(eng::Json& j, const HeroItem& h);

#pragma once
// A hero of the catalogue (authored content, read-only at run time).
#include <memory>
#include <string>

#include "engine/base/Json.h"

class CharacterDataScriptAble {
public:
    int id = 0;  ///< Unique; the save record stores chosen and purchased heroes by it.
    std::string name;
    std::string gender;  ///< "male" picks the male body in battle; anything else the female one.
    std::string description;
    std::string avatar;     ///< Picture key of the portrait.
    std::string skillIcon;  ///< Picture key of the hero's bonus.
    float power = 0;        ///< Base damage per second, added to the items'.
    int health = 0;
    float crit = 0;
    float critDmg = 0;
    float dodge = 0;
    float accuracy = 0;
    float armor = 0;
    int priceGold = 0;           ///< 0 or less: not sold for gold.
    int priceCrystals = 0;       ///< 0 or less: not sold for crystals.
    float priceMoney = 0;        ///< Above 0: granted by buying the hero's offer for money.
    bool isPremiumChar = false;  ///< Granted by premium status.

    int Id() const { return id; }
    const std::string& Name() const { return name; }
    const std::string& Gender() const { return gender; }
    const std::string& Description() const { return description; }
    const std::string& Avatar() const { return avatar; }
    const std::string& SkillIcon() const { return skillIcon; }
    float Power() const { return power; }
    int Health() const { return health; }
    float Crit() const { return crit; }
    float CritDmg() const { return critDmg; }
    float Dodge() const { return dodge; }
    float Accuracy() const { return accuracy; }
    float Armor() const { return armor; }
    int PriceGold() const { return priceGold; }
    int PriceCrystals() const { return priceCrystals; }
    float PriceMoney() const { return priceMoney; }
    bool IsPremiumChar() const { return isPremiumChar; }
};

using CharacterRef = std::shared_ptr<const CharacterDataScriptAble>;

void to_json(eng::Json& j, const CharacterDataScriptAble& e);

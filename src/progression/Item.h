#pragma once
// One inventory entry: a piece of equipment rolled with a level, grade and stats, or a stack of crafting
// parts of one grade. The inventory owns items through shared pointers, so a stack keeps its identity
// while it grows and screens can hold on to the item they show.
#include <memory>
#include <string>

#include "data/InvItemDataScriptAble.h"
#include "engine/base/Json.h"

class Item {
public:
    InvItemRef itemDbRef;  ///< The template; its type is the child type.
    int itemLvl = 1;
    std::string grade;  ///< "gray", "green", "blue", "purple" or "orange".
    float power = 0;    ///< Damage per second (weapons and accessories; whole numbers).
    int health = 0;     ///< Health (armor).
    float crit = 0;
    float critDmg = 0;
    float dodge = 0;
    float accuracy = 0;
    float armor = 0;
    float aoeResist = 0;  ///< Never rolled, kept and saved.
    float penetration = 0;
    bool isNew = true;
    int stack = 1;
    std::string equippedSlot;  ///< The slot it occupies; empty when not equipped.

    /// Parts and custom entries stack.
    bool IsStackable() const;
    /// Parts and custom entries cannot be taken apart.
    bool CanBeDisassembled() const;
    /// Only marks the item; the slot rules are PlayerStats.Equip's.
    void Equip(const std::string& slot) { equippedSlot = slot; }
    void UnEquip() { equippedSlot.clear(); }
    bool IsEquipped() const { return !equippedSlot.empty(); }
    /// The template's child type, empty without a template.
    const std::string& Type() const;
};

using ItemPtr = std::shared_ptr<Item>;

/// Field names of the game's item; itemDbRef as the template object, equippedSlot "" when not equipped
/// (as the save record stores it).
void to_json(eng::Json& j, const Item& item);

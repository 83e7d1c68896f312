/*
 * Derives what can be done with an item from its template's type, and writes the item as JSON.
 * Stacking and disassembly both rest on Type, so an item without a template counts as unstackable
 * and can be disassembled.
 */
#include "progression/Item.h"

namespace {
// Type returns a reference, so its fallback must be an object that outlives the call.
const std::string kNoType;
}

const std::string& Item::Type() const {
    return itemDbRef ? itemDbRef->type : kNoType;
}

bool Item::IsStackable() const {
    return Type() == "parts" || Type() == "custom";
}

bool Item::CanBeDisassembled() const {
    return !IsStackable();
}

void to_json(eng::Json& j, const Item& item) {
    j = eng::Json{{"itemDbRef", item.itemDbRef ? eng::Json(*item.itemDbRef) : eng::Json(nullptr)},
                  {"itemLvl", item.itemLvl},
                  {"grade", item.grade},
                  {"power", item.power},
                  {"health", item.health},
                  {"crit", item.crit},
                  {"critDmg", item.critDmg},
                  {"dodge", item.dodge},
                  {"accuracy", item.accuracy},
                  {"armor", item.armor},
                  {"aoeResist", item.aoeResist},
                  {"penetration", item.penetration},
                  {"isNew", item.isNew},
                  {"stack", item.stack},
                  {"equippedSlot", item.equippedSlot}};
}

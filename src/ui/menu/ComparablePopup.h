#pragma once
// The comparison popup of the inventory: the tapped item's card beside the card of the item it would
// replace, with Equip (or Unequip for a worn item), Disassemble (or Close for parts) and Back. The
// inventory sets the items before its first frame; it sizes its cards and itself for the rows they show.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class GameObject;
}
class ComparableItemPlate;
class InventoryController;

class ComparablePopup : public eng::Component {
public:
    ItemPtr itemSelected;
    /// The item it is compared with, or null.
    ItemPtr itemToCompare;
    eng::Ref<eng::GameObject> blackBg;
    /// The card of the worn item (top) and of the tapped item.
    eng::Ref<ComparableItemPlate> plateEquippedScript, plateComparingScript;
    float fitSelected = 0, fitToCompare = 0;
    eng::Ref<InventoryController> inventoryController;

    void Equip();
    void UnEquip();
    void Disassemble();
    void Close(bool destroyBlack);
    /// Sizes the cards and the popup.
    void Fit();

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    eng::GameObject* Button(const char* name) const;
    bool answered_ = false;
};

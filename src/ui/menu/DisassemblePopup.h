#pragma once
// The question before an item is taken apart: it previews the parts the item gives (an orange item gives
// three purple parts, any other one part of its own grade) on a plate of the item's grade.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class InventoryController;

class DisassemblePopup : public eng::Component {
public:
    ItemPtr disassemblingItem;
    eng::Ref<eng::RectTransform> itemIcoRect;
    eng::Template itemTemplate;
    eng::Ref<eng::GameObject> blackBg;
    eng::Ref<InventoryController> inventoryController;
    /// The preview tile.
    eng::Ref<eng::GameObject> uiItemGo;
    /// The plate holding the preview and the grade children.
    eng::Ref<eng::GameObject> plateEquippedGo;
    eng::Ref<eng::Text> itemNameText;
    /// What the preview shows.
    ItemPtr preview;

    void Disassemble();
    void Close();

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    bool answered_ = false;
};

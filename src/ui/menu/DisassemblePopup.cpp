/*
 * Shows which parts an item would give and, once confirmed, hands the item to the inventory
 * controller. disassemblingItem has to be set before Start runs, because the name, the preview
 * tile and the plate's grade are filled in there, once. Both buttons end in Close, which destroys
 * the popup together with its black background.
 */
#include "ui/menu/DisassemblePopup.h"

#include <algorithm>

#include "data/ItemDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/UIItem.h"

// A controller that was already assigned is kept; the scene is searched only when there is none.
// Without an item or a plate the method stops there and leaves the layout as built.
void DisassemblePopup::Start() {
    // 1.
    if (!inventoryController)
        inventoryController = gameObject().scene().FindObjectOfType<InventoryController>();
    const Item* item = disassemblingItem.get();
    eng::GameObject* plate = plateEquippedGo.Get();
    if (!item || !plate) return;
    if (eng::Text* t = itemNameText.Get()) {
        // Underscores in the database name become spaces: "iron_sword" at level 3 reads "iron
        // sword, level 3".
        std::string name = item->itemDbRef ? item->itemDbRef->Name() : "";
        std::replace(name.begin(), name.end(), '_', ' ');
        t->text = name + ", level " + std::to_string(item->itemLvl);
    }
    // 2.
    const bool orange = item->grade == "orange";
    // A new Item made for the tile alone, so disassemblingItem stays untouched. The popup grants
    // nothing itself; that is left to the controller's Disassemble.
    preview = std::make_shared<Item>();
    if (ItemDatabase* db = ItemDatabase::Instance) preview->itemDbRef = db->GetPartsItem();
    preview->itemLvl = 1;
    preview->grade = orange ? "purple" : item->grade;
    preview->isNew = false;
    preview->stack = orange ? 3 : 1;
    if (itemTemplate) {
        // The tile goes into the icon rect if there is one, otherwise straight onto the plate.
        if (eng::RectTransform* rect = itemIcoRect.Get())
            uiItemGo = &UIItem::CreateIn(itemTemplate, *rect, preview).gameObject();
        else
            uiItemGo = &UIItem::Create(itemTemplate, plate->transform(), preview, false).gameObject();
    }
    // 3.
    const std::string& g = item->grade;
    // Orange shares the epic plate with purple, in line with the purple parts it previews. An
    // unknown grade gives an empty name, which matches none of the four children and hides them
    // all.
    const char* shown = g == "gray"                        ? "ItemGradeCommon"
                        : g == "green"                     ? "ItemGradeUncommon"
                        : g == "blue"                      ? "ItemGradeRare"
                        : (g == "purple" || g == "orange") ? "ItemGradeEpic"
                                                           : "";
    for (const char* name : {"ItemGradeCommon", "ItemGradeUncommon", "ItemGradeRare", "ItemGradeEpic"})
        if (eng::Transform* t = plate->transform().Find(name))
            t->gameObject().SetActive(std::string(name) == shown);
}

void DisassemblePopup::Disassemble() {
    // The flag is set before the controller is called, so a second click cannot hand over the same
    // item again.
    if (answered_) return;
    answered_ = true;
    if (InventoryController* inv = inventoryController.Get()) inv->Disassemble(disassemblingItem);
    Close();
}

void DisassemblePopup::Close() {
    // Cancelling counts as an answer too, so a Disassemble click that still arrives afterwards is
    // ignored.
    answered_ = true;
    if (eng::GameObject* black = blackBg.Get()) eng::Destroy(*black);
    eng::Destroy(gameObject());
}

eng::Template DisassemblePopup::MakeTemplate() {
    return eng::Template("DisassemblePopup", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/disassemble");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<DisassemblePopup>();
        p.itemTemplate = UIItem::MakeTemplate();
        p.itemIcoRect = &layout.Get<eng::RectTransform>("itemIcoRect");
        // The scale sits on the rect, so a tile created inside it is enlarged by the same 1.3.
        p.itemIcoRect->transform().localScale = eng::Vec3::One() * 1.3f;
        p.plateEquippedGo = &layout.Object("plateEquippedGo");
        p.itemNameText = &layout.TextOf("itemNameText");
        layout.OnClick("dissButton", p, &DisassemblePopup::Disassemble);
        layout.OnClick("cancelButton", p, &DisassemblePopup::Close);
    });
}

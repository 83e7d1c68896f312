#include "ui/menu/ComparablePopup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiLayout.h"
#include "ui/menu/ComparableItemPlate.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/UIItem.h"

namespace {

/// 60 for each stat the card will show a row for, at least 80.
float FitFor(const Item& i, float start) {
    float fit = start;
    for (bool has : {i.health >= 1, i.crit > 0, i.critDmg > 0, i.dodge > 0, i.accuracy > 0, i.armor > 0,
                     i.penetration > 0})
        if (has) fit += 60;
    return std::max(fit, 80.f);
}

}  // namespace

eng::GameObject* ComparablePopup::Button(const char* name) const {
    eng::Transform* t = transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

void ComparablePopup::Start() {
    ComparableItemPlate* comparing = plateComparingScript.Get();
    ComparableItemPlate* equipped = plateEquippedScript.Get();
    if (!comparing || !equipped || !itemSelected) return;
    // 1.
    comparing->item = itemSelected;
    comparing->anotherItem = itemToCompare;
    comparing->compareType = "comparing";
    equipped->item = itemToCompare;
    equipped->anotherItem = itemSelected;
    equipped->compareType = "on-character";
    // 2.
    if (itemSelected == itemToCompare) {
        comparing->compareType = "on-character";
        comparing->anotherItem = nullptr;
        equipped->item = nullptr;
        if (eng::GameObject* b = Button("Equip")) b->SetActive(false);
        if (eng::GameObject* b = Button("UnEquip")) b->SetActive(true);
    }
    // Parts and the currency entries cannot be worn: nothing to equip.
    if (itemSelected->Type() == "parts" || itemSelected->Type() == "custom")
        if (eng::GameObject* b = Button("Equip")) b->SetActive(false);
    // 3.
    if (!itemSelected->CanBeDisassembled()) {
        if (eng::GameObject* b = Button("Diss")) b->SetActive(false);
        if (eng::GameObject* b = Button("CloseBottom")) b->SetActive(true);
        // One way out is enough.
        if (eng::GameObject* b = Button("closeButton")) b->SetActive(false);
    }
    // A button left alone in its row takes the middle.
    const bool left = (Button("Equip") && Button("Equip")->activeSelf()) ||
                      (Button("UnEquip") && Button("UnEquip")->activeSelf());
    if (!left)
        for (const char* name : {"Diss", "CloseBottom"})
            if (eng::GameObject* b = Button(name))
                if (auto* rt = b->GetComponent<eng::RectTransform>())
                    rt->setAnchoredPosition({0, rt->anchoredPosition().y});
    // 4.
    Fit();
    equipped->Render();
    comparing->Render();
}

void ComparablePopup::Fit() {
    ComparableItemPlate* comparing = plateComparingScript.Get();
    ComparableItemPlate* equipped = plateEquippedScript.Get();
    if (!comparing || !equipped || !itemSelected) return;
    // 1.
    fitSelected = FitFor(*itemSelected, fitSelected);
    // 2.
    if (equipped->item) {
        fitToCompare = FitFor(*equipped->item, fitToCompare);
        equipped->fit = fitToCompare;
    } else {
        auto* from = equipped->GetComponent<eng::RectTransform>();
        auto* to = comparing->GetComponent<eng::RectTransform>();
        if (from && to) to->setAnchoredPosition(from->anchoredPosition());
        fitToCompare = -330;
        equipped->fit = -330;
    }
    // 3.
    comparing->fit = fitSelected;
    comparing->topMargin = fitToCompare;
    // 4.
    if (auto* rt = GetComponent<eng::RectTransform>())
        rt->sizeDelta.y = fitSelected + 280 + 175 + fitToCompare + 280 + 475 - 103;
}

void ComparablePopup::Equip() {
    if (answered_) return;
    answered_ = true;
    if (InventoryController* inv = inventoryController.Get()) inv->Equip(itemSelected);
    Close(true);
}

void ComparablePopup::UnEquip() {
    if (answered_) return;
    answered_ = true;
    if (InventoryController* inv = inventoryController.Get()) inv->UnEquip(itemSelected);
    Close(true);
}

void ComparablePopup::Disassemble() {
    if (answered_) return;
    answered_ = true;
    if (InventoryController* inv = inventoryController.Get())
        inv->OpenDisassemblePopup(itemSelected, blackBg.Get());
    Close(false);
}

void ComparablePopup::Close(bool destroyBlack) {
    answered_ = true;
    if (eng::GameObject* black = blackBg.Get(); black && destroyBlack) eng::Destroy(*black);
    eng::Destroy(gameObject());
}

eng::Template ComparablePopup::MakeTemplate() {
    return eng::Template("ComparablePopup", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/compare");
        root.AddComponent<PopUpClass>();
        auto& popup = root.AddComponent<ComparablePopup>();
        popup.fitSelected = layout.Setting<float>("fitSelected", 0);
        popup.fitToCompare = layout.Setting<float>("fitToCompare", 0);
        const eng::Template tile = UIItem::MakeTemplate();
        for (const char* slot : {"plateEquipped", "plateComparing"}) {
            eng::GameObject& card = layout.Object(slot);
            // The card's own layout sets its rectangle; the popup's place for it stays.
            auto* rt = card.GetComponent<eng::RectTransform>();
            const eng::Vec2 at = rt->anchoredPosition();
            UiLayout cardLayout(card, "menu/compare_card");
            rt->setAnchoredPosition(at);
            ComparableItemPlate& plate = ComparableItemPlate::Bind(card, cardLayout);
            plate.itemTemplate = tile;
            (std::string(slot) == "plateEquipped" ? popup.plateEquippedScript : popup.plateComparingScript) =
                &plate;
        }
        layout.OnClick("Equip", popup, &ComparablePopup::Equip);
        layout.OnClick("UnEquip", popup, &ComparablePopup::UnEquip);
        layout.OnClick("Diss", popup, &ComparablePopup::Disassemble);
        eng::Ref<ComparablePopup> self(&popup);
        auto close = [self] {
            if (ComparablePopup* p = self.Get()) p->Close(true);
        };
        layout.OnClick("CloseBottom", close);
        layout.OnClick("closeButton", close);
    });
}

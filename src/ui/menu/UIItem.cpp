/*
 * Fills an item tile from its linked item and passes taps on to the inventory. Create puts the
 * item and the compare flag on a new tile and Start reads both later, once, so they must be set
 * before the tile's first frame. After that, only UpdateStackValue and DisableNewBadge repaint
 * parts of it. A tap runs CompareItem, which clears the item's new mark and asks the
 * InventoryController for the popup.
 */
#include "ui/menu/UIItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/menu/InventoryController.h"

void UIItem::Start() {
    const Item* item = itemLink.get();
    if (!item) return;
    // 1. The grade frame.
    const std::pair<const char*, eng::GameObject*> frames[] = {{"gray", greyGradeObj.Get()},
                                                               {"green", greenGradeObj.Get()},
                                                               {"blue", blueGradeObj.Get()},
                                                               {"purple", purpleGradeObj.Get()},
                                                               {"orange", orangeGradeObj.Get()}};
    // A grade outside the list hides all five frames and leaves the mark blank, and the style is
    // not asked about it. A frame that is not set is skipped, but its grade still counts as known.
    bool known = false;
    for (const auto& [grade, frame] : frames) {
        const bool on = item->grade == grade;
        known = known || on;
        if (frame) frame->SetActive(on);
    }
    if (eng::Text* mark = gradeMark.Get()) mark->text = known ? UiStyle::Get().Grade(item->grade).mark : "";
    // 2. and 4.
    if (eng::GameObject* badge = newBadge.Get()) badge->SetActive(item->isNew && canCompare);
    // 3.
    UpdateStackValue();
    // Display-only tiles turn the level text and its back on; the others keep the state the
    // template gave them.
    if (!canCompare) {
        if (eng::Text* t = lvlText.Get()) t->gameObject().SetActive(true);
        if (eng::GameObject* b = lvlBackBadge.Get()) b->SetActive(true);
    }
    // 5. and 6. Gold and crystal entries use an icon frame of their own.
    if (eng::Image* icon = itemSpriteObj.Get()) {
        if (item->itemDbRef) icon->sprite = item->itemDbRef->MainSprite();
        // Only custom items named exactly Gold or Crystals get a new frame here; the rest keep the
        // one from the layout.
        if (item->Type() == "custom" && item->itemDbRef) {
            auto* rt = icon->rectTransform();
            if (item->itemDbRef->Name() == "Gold") {
                rt->sizeDelta = {130, 120};
                rt->setAnchoredPosition({-9, 28.5f});
            } else if (item->itemDbRef->Name() == "Crystals") {
                rt->sizeDelta = {150, 120};
                rt->setAnchoredPosition({0, 27});
            }
        }
    }
    if (auto* b = GetComponent<eng::Button>()) b->interactable = canCompare;
}

void UIItem::UpdateStackValue() {
    eng::Text* t = lvlText.Get();
    if (!t || !itemLink) return;
    t->text =
        itemLink->IsStackable() ? std::to_string(itemLink->stack) : "Lv." + std::to_string(itemLink->itemLvl);
}

void UIItem::DisableNewBadge() {
    if (eng::GameObject* b = newBadge.Get()) b->SetActive(false);
}

void UIItem::CompareItem() {
    if (!canCompare || !itemLink) return;
    auto* inventory = gameObject().scene().FindObjectOfType<InventoryController>();
    // The controller reads the mark to know whether the cleared mark needs a save.
    const bool wasNew = itemLink->isNew;
    // The link points at the item itself, so the mark is cleared there and not just on the tile,
    // even when the scene has no inventory to open the popup.
    itemLink->isNew = false;
    DisableNewBadge();
    if (inventory) inventory->OpenComparePopup(itemLink, wasNew);
}

eng::Template UIItem::MakeTemplate() {
    return eng::Template("UIItem", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/item_tile");
        auto& tile = root.AddComponent<UIItem>();
        tile.greyGradeObj = &layout.Object("greyGradeObj");
        tile.greenGradeObj = &layout.Object("greenGradeObj");
        tile.blueGradeObj = &layout.Object("blueGradeObj");
        tile.purpleGradeObj = &layout.Object("purpleGradeObj");
        tile.orangeGradeObj = &layout.Object("orangeGradeObj");
        tile.newBadge = &layout.Object("newBadge");
        tile.itemSpriteObj = &layout.Get<eng::Image>("itemSpriteObj");
        tile.lvlText = &layout.TextOf("lvlText");
        tile.lvlBackBadge = &layout.Object("lvlBackBadge");
        tile.gradeMark = &layout.TextOf("gradeMark");
        root.AddComponent<eng::Button>();
        layout.OnClick("UIItem", tile, &UIItem::CompareItem);
    });
}

// The template must carry a UIItem on its root, as MakeTemplate's does. The fields are set after
// Instantiate and before Start reads them.
UIItem& UIItem::Create(const eng::Template& t, eng::Transform& parent, const ItemPtr& item, bool compare) {
    eng::GameObject& go = eng::Instantiate(t, &parent);
    auto* tile = go.GetComponent<UIItem>();
    tile->itemLink = item;
    tile->canCompare = compare;
    return *tile;
}

UIItem& UIItem::CreateIn(const eng::Template& t, eng::RectTransform& rect, const ItemPtr& item) {
    // The tile becomes a sibling of rect, so the same anchors, pivot, edges and scale put it in
    // the same place. A rect without a parent takes the tile as its own child.
    eng::Transform* parent = rect.transform().parent();
    UIItem& tile = Create(t, parent ? *parent : rect.transform(), item, false);
    auto* to = tile.GetComponent<eng::RectTransform>();
    to->anchorMin = rect.anchorMin;
    to->anchorMax = rect.anchorMax;
    to->pivot = rect.pivot;
    to->setOffsetMin(rect.offsetMin());
    to->setOffsetMax(rect.offsetMax());
    tile.transform().localScale = rect.transform().localScale;
    return tile;
}

/*
 * Runs the inventory page: a grid of item tiles and a doll with one tile per equipped slot, both
 * mirroring PlayerStats. User actions change the model first or alongside and then repair the
 * tiles, while the InventoryChanged and StatsChanged events bring in changes made elsewhere. Grid
 * tiles are made in batches over several frames from a waiting queue, and code that needs the full
 * list goes through Tiles(), which finishes the queue first. After each change the filter runs
 * again, setting which tiles show and how tall the scroll content is. Build wires the widgets,
 * popups, sounds and tabs that Start relies on.
 */
#include "ui/menu/InventoryController.h"

#include <algorithm>
#include <cmath>

#include "data/ItemDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/menu/ComparablePopup.h"
#include "ui/menu/DisassemblePopup.h"
#include "ui/menu/InventoryFilterButton.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"
#include "ui/menu/SwitchPlayerSkin.h"
#include "ui/menu/UIItem.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool InInventory(const ItemPtr& item) {
    return std::find(PlayerStats::inventory.begin(), PlayerStats::inventory.end(), item) !=
           PlayerStats::inventory.end();
}

void Play(const eng::Ref<eng::AudioSource>& s) {
    if (eng::AudioSource* a = s.Get()) a->PlayOneShot();
}

}  // namespace

// Order matters here: the references from Build must be in place, the content's default size is
// read before ApplyFilter resizes it, and started_ is set last.
void InventoryController::Start() {
    // 1.
    inventorySub_ = PlayerStats::InventoryChanged.Subscribe(
        [this](const ItemPtr& item, bool change, bool added) { InventoryChangerCb(item, change, added); });
    statsSub_ = PlayerStats::StatsChanged.Subscribe([this] { StatsChangerCb(); });
    if (!uiCanvas)
        if (auto* canvas = gameObject().GetComponentInParent<eng::Canvas>()) uiCanvas = &canvas->gameObject();
    // 2.
    if (eng::GameObject* c = containerHeightToChange.Get())
        defaultContentSizeDelta = c->GetComponent<eng::RectTransform>()->sizeDelta;
    // 3. The paper doll at once; the grid's first screens now, the rest over the next frames.
    if (notEquipedInventoryContainer.Get()) {
        uiiItemsList.reserve(PlayerStats::inventory.size());
        // A copy, so the queue's positions stay valid while the real inventory gains or loses
        // items.
        waiting_ = PlayerStats::inventory;
        waitingFrom_ = 0;
        openedInFrame_ = eng::Time::frameCount();
        for (const ItemPtr& item : PlayerStats::inventory)
            if (item->IsEquipped()) EquipUIonly(item, item->equippedSlot);
        MakeTiles(kTilesAtOnce);
    }
    // 4.
    const int accessorySlots = PlayerStats::CountAvailableAccessorySlots();
    // With 2 slots available the second slot's cover is hidden, as 2 < 2 is false, and the third's
    // stays, as 2 < 3 is true.
    if (eng::GameObject* c = acc2Closed.Get()) c->SetActive(accessorySlots < 2);
    if (eng::GameObject* c = acc3Closed.Get()) c->SetActive(accessorySlots < 3);
    // 5. A loaded save has no stats computed yet; the page shows those of what is worn.
    ApplyFilter();
    PlayerStats::CalculateStats();
    UpdateStatsUi();
    UpdateBottomAttentionIcon();
    started_ = true;
}

void InventoryController::Update() {
    // Not in the frame the page opened in: that one has made its first tiles.
    if (waiting_.empty() || eng::Time::frameCount() == openedInFrame_) return;
    MakeTiles(kTilesPerFrame);
    // New tiles need the current filter applied, or equipped items and items of other kinds would
    // show up in the grid.
    ApplyFilter();
}

// Makes up to count tiles and moves waitingFrom_ on. With 50 waiting and 48 done, a count of 4
// stops at 50. When the queue is used up, or the grid is gone, both queue fields are reset, so an
// empty waiting_ means that nothing is left to make.
void InventoryController::MakeTiles(size_t count) {
    eng::GameObject* grid = notEquipedInventoryContainer.Get();
    const size_t end = std::min(waiting_.size(), waitingFrom_ + count);
    for (; grid && waitingFrom_ < end; ++waitingFrom_)
        uiiItemsList.push_back(
            &UIItem::Create(itemTemplate, grid->transform(), waiting_[waitingFrom_], true));
    if (!grid || waitingFrom_ >= waiting_.size()) {
        waiting_.clear();
        waitingFrom_ = 0;
    }
}

// Finishes the queue before giving out the list, so a search cannot miss an item whose tile was
// not made yet. Calling it early therefore builds all remaining tiles in one frame.
const std::vector<eng::Ref<UIItem>>& InventoryController::Tiles() {
    if (!waiting_.empty()) {
        MakeTiles(waiting_.size());
        ApplyFilter();
    }
    return uiiItemsList;
}

void InventoryController::OnDestroy() {
    // An id of 0 means there is no subscription, which covers a page destroyed before Start ran.
    if (inventorySub_) PlayerStats::InventoryChanged.Unsubscribe(inventorySub_);
    if (statsSub_) PlayerStats::StatsChanged.Unsubscribe(statsSub_);
    inventorySub_ = statsSub_ = 0;
}

void InventoryController::ScheduleAutoSave() {
    if (MainMenuCanvas* m = mmc.Get()) m->UpdateAutoSaveTimer();
}

// Searches the grid only; the doll's tiles are kept in equippedSlotTiles. Items are matched by
// identity, not by type or name. Going through Tiles() also matters for removals: an item still in
// the queue gets its tile now, so the caller can remove it instead of having it appear later.
UIItem* InventoryController::TileOf(const ItemPtr& item) {
    for (const eng::Ref<UIItem>& t : Tiles())
        if (UIItem* tile = t.Get(); tile && tile->itemLink == item) return tile;
    return nullptr;
}

UIItem* InventoryController::SlotTile(const std::string& slot) const {
    auto it = equippedSlotTiles.find(slot);
    if (it == equippedSlotTiles.end() || !it->second) return nullptr;
    return it->second->GetComponent<UIItem>();
}

// Does nothing for a slot without an entry. The entry is erased even when its tile is already
// gone, so the map keeps no dead references.
void InventoryController::RemoveSlotTile(const std::string& slot) {
    auto it = equippedSlotTiles.find(slot);
    if (it == equippedSlotTiles.end()) return;
    if (eng::GameObject* tile = it->second.Get()) eng::Destroy(*tile);
    equippedSlotTiles.erase(it);
}

// Changes only the doll, not the model; Start uses it for items already worn and Equip for a new
// one.
void InventoryController::EquipUIonly(const ItemPtr& item, const std::string& slot) {
    eng::GameObject* doll = equippedContainer.Get();
    if (!doll || !item) return;
    // 1.
    UIItem& tile = UIItem::Create(itemTemplate, doll->transform(), item, true);
    tile.source = "on-character";
    // 2.
    RemoveSlotTile(slot);
    equippedSlotTiles[slot] = &tile.gameObject();
    // 3. The tile takes the anchor's place exactly.
    if (eng::Transform* anchor = doll->transform().Find("Equipped-" + slot)) {
        auto* from = anchor->gameObject().GetComponent<eng::RectTransform>();
        auto* to = tile.GetComponent<eng::RectTransform>();
        if (from && to) {
            to->anchorMin = from->anchorMin;
            to->anchorMax = from->anchorMax;
            to->pivot = from->pivot;
            to->setAnchoredPosition(from->anchoredPosition());
        } else {
            tile.transform().localPosition = anchor->localPosition;
        }
    }
    // 4. The tiles the page starts with arrive without the sound.
    if (started_) Play(equipAudioSource);
    // A short pop: up to 1.1 times the size in 0.3 seconds, then back to 1 in 0.2.
    eng::Transform& t = tile.transform();
    auto seq = eng::Tweens::NewSequence(&tile.gameObject());
    seq->Append(eng::Tweens::Scale(t, 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(t, 1.f, 0.2f));
}

// Sets the filter and makes the remaining tiles at once, unlike ApplyFilter, which works with
// those made so far. Callers also pass the current filter to refresh the grid after a change.
void InventoryController::Filter(const std::string& type) {
    // 1.
    filter = type;
    Tiles();
    ApplyFilter();
}

// Equipped items are hidden under every filter, because they are on the doll. An unknown filter
// name matches nothing and brings up the empty text.
void InventoryController::ApplyFilter() {
    const std::string& type = filter;
    auto shows = [&type](const Item* item) {
        if (!item || item->IsEquipped()) return false;
        const std::string& kind = item->Type();
        return type == "all" || (type == "guns" && Contains(ItemDatabase::weaponsTypes, kind)) ||
               (type == "armors" && Contains(ItemDatabase::armorsTypes, kind)) ||
               (type == "accessories" && Contains(ItemDatabase::accessoriesTypes, kind));
    };
    showingItemsNum = 0;
    // 2.
    for (const eng::Ref<UIItem>& ref : uiiItemsList) {
        UIItem* tile = ref.Get();
        if (!tile) continue;
        const bool shown = shows(tile->itemLink.get());
        // Active state is touched only where it differs, so unchanged tiles are left alone.
        if (tile->gameObject().activeSelf() != shown) tile->gameObject().SetActive(shown);
        showingItemsNum += shown;
    }
    // The rows still to be made are in the content's height already, so the scroll keeps its length.
    for (size_t i = waitingFrom_; i < waiting_.size(); ++i) showingItemsNum += shows(waiting_[i].get());
    if (eng::GameObject* e = emptyText.Get()) e->SetActive(showingItemsNum == 0);
    // 3.
    RefreshContentContainerSize();
}

void InventoryController::RefreshContentContainerSize() {
    eng::GameObject* content = containerHeightToChange.Get();
    if (!content) return;
    // At least 1, so a column count of zero cannot divide by zero.
    const int perLine = std::max(1, itemsPerLine);
    // Divided as floats so that a partly filled row counts: 7 items at 4 per line give 1.75,
    // rounded up to 2 rows.
    const int rows =
        static_cast<int>(std::ceil(static_cast<float>(showingItemsNum) / static_cast<float>(perLine)));
    // The fixed parts leave room beyond the rows. For 2 rows with itemHeight 196 this is 1284 +
    // 392 + 200 = 1876, plus six times uiYdelimer.
    const float h = 1284 + static_cast<float>(rows) * (itemHeight + uiYdelimer) + uiYdelimer * 4 + 200;
    auto* rt = content->GetComponent<eng::RectTransform>();
    // The width keeps its default. The height ends up at least 1 above the default, even for an
    // empty grid.
    rt->sizeDelta = {defaultContentSizeDelta.x,
                     h > defaultContentSizeDelta.y ? h : defaultContentSizeDelta.y + 1};
}

void InventoryController::UpdateStatsUi() {
    if (eng::Text* t = powerText.Get()) t->text = std::to_string(static_cast<int>(PlayerStats::dps));
    if (eng::Text* t = healthText.Get()) t->text = std::to_string(PlayerStats::health);
}

// The mark shows while at least one item is new, but stays hidden in training mode. Without a menu
// canvas, training counts as off.
void InventoryController::UpdateBottomAttentionIcon() {
    eng::GameObject* mark = bottomMenuInventoryAttentionIcon.Get();
    if (!mark) return;
    const MainMenuCanvas* m = mmc.Get();
    const bool training = m && m->trainingMode;
    const bool anyNew = std::any_of(PlayerStats::inventory.begin(), PlayerStats::inventory.end(),
                                    [](const ItemPtr& i) { return i->isNew; });
    mark->SetActive(anyNew && !training);
}

// Handles three cases: an added item gets a tile or a new stack number, a changed value rewrites
// only the tile's number, and otherwise the item's tile is removed. A null item skips all of these
// and just refreshes the filter and the mark.
void InventoryController::InventoryChangerCb(const ItemPtr& item, bool needChangeValue, bool wasAdded) {
    if (item) {
        if (wasAdded) {
            AddItem(item);
        } else if (UIItem* tile = TileOf(item)) {
            if (needChangeValue) {
                if (eng::Text* t = tile->lvlText.Get()) t->text = std::to_string(item->stack);
            } else {
                // Taken out of the list while the pointer still identifies the tile, and destroyed
                // afterwards.
                std::erase_if(uiiItemsList, [tile](const eng::Ref<UIItem>& r) { return r.Get() == tile; });
                eng::Destroy(tile->gameObject());
            }
        }
    }
    Filter(filter);
    UpdateBottomAttentionIcon();
}

void InventoryController::StatsChangerCb() {
    UpdateStatsUi();
}

// An item that already has a tile only gets its stack number renewed, so calling this twice for
// one item adds no duplicate. A null item is ignored.
void InventoryController::AddItem(const ItemPtr& item) {
    if (!item) return;
    if (UIItem* tile = TileOf(item)) {
        tile->UpdateStackValue();
        return;
    }
    eng::GameObject* grid = notEquipedInventoryContainer.Get();
    if (!grid) return;
    uiiItemsList.push_back(&UIItem::Create(itemTemplate, grid->transform(), item, true));
}

// Items of type "parts" and "custom" cannot be worn and are skipped. The model is equipped before
// the doll, and the closing filter run takes the item's tile out of the grid view. The sound comes
// from EquipUIonly.
void InventoryController::Equip(const ItemPtr& item) {
    // 1.
    if (item && item->Type() != "parts" && item->Type() != "custom") {
        const std::string slot = PlayerStats::SlotCanEquip(*item);
        PlayerStats::Equip(item, slot);
        EquipUIonly(item, slot);
        ScheduleAutoSave();
    }
    // 2.
    Filter(filter);
}

void InventoryController::UnEquip(const ItemPtr& item) {
    if (!item || !item->IsEquipped()) return;
    // Copied first, so the later steps do not depend on the item's own field, which the model may
    // change while taking it off.
    const std::string slot = item->equippedSlot;
    RemoveSlotTile(slot);
    PlayerStats::UnEquipSlot(slot);
    Filter(filter);
    Play(equipAudioSource);
    ScheduleAutoSave();
}

// Stops if the item is no longer in the inventory, so a repeated call cannot take it apart twice.
// Afterwards the doll tile and the grid tile are removed, and the resulting parts either get a
// tile or raise the number on their existing one.
void InventoryController::Disassemble(const ItemPtr& item) {
    // 1.
    if (!item || !item->CanBeDisassembled() || !InInventory(item)) return;
    // 2. The slot is read first: the model takes the item off while it takes it apart.
    const std::string slot = item->equippedSlot;
    ItemPtr parts = PlayerStats::Disassemble(item);
    // 3.
    if (!slot.empty()) RemoveSlotTile(slot);
    // 4.
    if (UIItem* tile = TileOf(item)) {
        std::erase_if(uiiItemsList, [tile](const eng::Ref<UIItem>& r) { return r.Get() == tile; });
        eng::Destroy(tile->gameObject());
    }
    // 5.
    AddItem(parts);
    Filter(filter);
    UpdateStatsUi();
    Play(dissAudioSource);
    ScheduleAutoSave();
}

// Does nothing without a canvas, an item or the popup template. The backdrop is created before the
// popup, so the popup, added to the same parent later, draws over it.
void InventoryController::OpenComparePopup(const ItemPtr& item, bool wasNew) {
    eng::GameObject* canvas = uiCanvas.Get();
    if (!canvas || !item || !itemComparePopup) return;
    // 1.
    eng::GameObject* black =
        blackPopUpBack ? &eng::Instantiate(blackPopUpBack, &canvas->transform()) : nullptr;
    eng::GameObject& go = eng::Instantiate(itemComparePopup, &canvas->transform());
    auto* popup = go.GetComponent<ComparablePopup>();
    popup->itemSelected = item;
    popup->inventoryController = this;
    // 2.
    if (wasNew) ScheduleAutoSave();
    // 3.
    if (item->IsEquipped()) {
        // A worn item is set against itself; an unworn one is set against whatever occupies the
        // slot it would go to.
        popup->itemToCompare = item;
    } else {
        const std::string slot = PlayerStats::SlotCanEquip(*item);
        popup->itemToCompare = PlayerStats::GetEquippedItem(slot);
    }
    // 4.
    popup->blackBg = black;
    // The popup and its PopUpClass each hold the backdrop, since the animated close works from its
    // own copy.
    if (auto* anim = go.GetComponent<PopUpClass>()) anim->blackBg = black;
    UpdateBottomAttentionIcon();
}

// A backdrop passed in is reused, so opening this over another popup does not darken the screen
// twice; a new one is made only when none is given.
void InventoryController::OpenDisassemblePopup(const ItemPtr& item, eng::GameObject* black) {
    eng::GameObject* canvas = uiCanvas.Get();
    if (!canvas || !item || !disassemblePopup) return;
    if (!black && blackPopUpBack) black = &eng::Instantiate(blackPopUpBack, &canvas->transform());
    eng::GameObject& go = eng::Instantiate(disassemblePopup, &canvas->transform());
    auto* popup = go.GetComponent<DisassemblePopup>();
    popup->disassemblingItem = item;
    popup->blackBg = black;
    popup->inventoryController = this;
    if (auto* anim = go.GetComponent<PopUpClass>()) anim->blackBg = black;
}

// Adds the controller to the given root and fills in the references that Start and the click
// handlers read. Templates for tiles, backdrop and both popups are prepared here once and
// instantiated later on demand.
InventoryController& InventoryController::Build(eng::GameObject& root) {
    UiLayout layout(root, "menu/inventory");
    auto& c = root.AddComponent<InventoryController>();
    c.itemTemplate = UIItem::MakeTemplate();
    c.blackPopUpBack = ShopPopupBlack::MakeTemplate();
    c.itemComparePopup = ComparablePopup::MakeTemplate();
    c.disassemblePopup = DisassemblePopup::MakeTemplate();
    c.notEquipedInventoryContainer = &layout.Object("inventoryGrid");
    // A partly filled row keeps to the columns, from the left.
    layout.Get<eng::GridLayoutGroup>("inventoryGrid").childAlignment =
        eng::GridLayoutGroup::Alignment::UpperLeft;
    c.containerHeightToChange = &layout.Object("inventoryContent");
    c.equippedContainer = &layout.Object("equippedContainer");
    c.healthText = &layout.TextOf("healthText");
    c.powerText = &layout.TextOf("powerText");
    c.acc2Closed = &layout.Object("acc2Closed");
    c.acc3Closed = &layout.Object("acc3Closed");
    c.emptyText = &layout.Object("emptyText");
    // The numbers given here are fallbacks for a layout without these settings; itemHeight feeds
    // the content height.
    c.itemWidth = layout.Setting<float>("itemWidth", 190);
    c.itemHeight = layout.Setting<float>("itemHeight", 196);

    PageScroll::Attach(layout, "inventoryScroll", *c.containerHeightToChange);
    c.heroFigure = &SwitchPlayerSkin::ShowIn(layout, "heroFigure", "InventoryHeroFigure");

    auto& equip = root.AddComponent<eng::AudioSource>();
    equip.clip = layout.Setting<std::string>("equipSound", "item_equip");
    c.equipAudioSource = &equip;
    auto& diss = root.AddComponent<eng::AudioSource>();
    diss.clip = layout.Setting<std::string>("disassembleSound", "item_disassemble");
    c.dissAudioSource = &diss;

    // The heroes page is one screen above the pages' row.
    eng::Ref<eng::GameObject> page(&root);
    layout.OnClick("heroesButton", [page] {
        // The holder is looked up at the tap, not here, so it need not exist while the page is
        // being built.
        if (eng::GameObject* p = page.Get())
            if (auto* holder = p->scene().FindObjectOfType<PanelHolder>(true)) holder->GoChangeHeroPage();
    });

    // The filter tabs: each filters by its kind, shows itself selected and the others not.
    std::vector<eng::Ref<InventoryFilterButton>> tabs;
    const eng::Json& kinds = layout.settings().value("filters", eng::Json::object());
    // The first pass collects every tab before any handler is made, because each handler copies
    // the list; in a single pass the first tab would know no others. The tab matching the starting
    // filter begins selected.
    for (const auto& [widget, kind] : kinds.items()) {
        auto& tab = layout.Object(widget).AddComponent<InventoryFilterButton>();
        tab.selected = kind.get<std::string>() == c.filter;
        tabs.push_back(&tab);
    }
    eng::Ref<InventoryController> self(&c);
    size_t i = 0;
    for (const auto& [widget, kind] : kinds.items()) {
        const std::string k = kind.get<std::string>();
        // Both passes walk the same JSON object in the same order, so the counter pairs each
        // widget with its own tab.
        eng::Ref<InventoryFilterButton> me = tabs[i++];
        // A tap on the tab for "guns" filters by "guns", selects that tab and unselects the rest.
        // The handler holds checked references, so a destroyed page or tab is skipped.
        layout.OnClick(widget, [self, k, me, tabs] {
            if (InventoryController* inv = self.Get()) inv->Filter(k);
            for (const eng::Ref<InventoryFilterButton>& t : tabs)
                if (InventoryFilterButton* b = t.Get()) {
                    if (t == me)
                        b->Select();
                    else
                        b->UnSelect();
                }
        });
    }
    return c;
}

eng::Template InventoryController::MakeTemplate() {
    return eng::Template("InventoryPanel", [](eng::GameObject& root) { Build(root); });
}

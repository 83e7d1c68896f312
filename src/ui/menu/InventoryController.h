#pragma once
// The inventory page: the hero's equipped items on the paper doll, every other item as a tile in a
// scrolling grid filtered by kind, the hero's power and health, and the comparison and disassembly popups.
// It builds its tiles when first active (the first screens at once, the rest a batch a frame, so a large
// inventory does not stall the frame it opens in) and then follows the player model's inventory and stats
// events; it also drives the attention mark of the bottom menu's inventory button while an item is new.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class AudioSource;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class MainMenuCanvas;
class SwitchPlayerSkin;
class UIItem;

class InventoryController : public eng::Component {
public:
    /// Tile template (UIItem).
    eng::Template itemTemplate;
    /// Grid parent of the tiles.
    eng::Ref<eng::GameObject> notEquipedInventoryContainer;
    /// Scroll content whose height follows the rows shown.
    eng::Ref<eng::GameObject> containerHeightToChange;
    /// The paper doll: one anchor child "Equipped-" + slot per slot.
    eng::Ref<eng::GameObject> equippedContainer;
    /// Parent of the popups.
    eng::Ref<eng::GameObject> uiCanvas;
    eng::Template blackPopUpBack, itemComparePopup, disassemblePopup;
    eng::Ref<eng::Text> healthText, powerText;
    /// Lock covers of the second and third accessory slots.
    eng::Ref<eng::GameObject> acc2Closed, acc3Closed;
    eng::Ref<eng::GameObject> bottomMenuInventoryAttentionIcon;
    /// Shown while the filter shows no tile.
    eng::Ref<eng::GameObject> emptyText;
    eng::Ref<eng::AudioSource> equipAudioSource, dissAudioSource;
    eng::Ref<MainMenuCanvas> mmc;
    /// The hero in use with the equipped weapon, shown in the middle of the paper doll.
    eng::Ref<SwitchPlayerSkin> heroFigure;
    float itemWidth = 190, itemHeight = 196;
    float uiXdelimer = 19, uiYdelimer = 19;
    int itemsPerLine = 5;
    eng::Vec2 defaultContentSizeDelta;
    /// "all", "guns", "armors" or "accessories".
    std::string filter = "all";
    int showingItemsNum = 0;
    /// One grid tile per inventory item, in inventory order (while the page is still making its tiles,
    /// the first of them; Tiles() makes the rest).
    std::vector<eng::Ref<UIItem>> uiiItemsList;
    /// Tiles made at once when the page opens, and then a frame: a screen of rows first.
    static constexpr size_t kTilesAtOnce = 30, kTilesPerFrame = 60;
    /// The paper-doll tile of each occupied slot.
    std::map<std::string, eng::Ref<eng::GameObject>> equippedSlotTiles;

    void Filter(const std::string& type);
    void Equip(const ItemPtr& item);
    void UnEquip(const ItemPtr& item);
    void Disassemble(const ItemPtr& item);
    void AddItem(const ItemPtr& item);
    void EquipUIonly(const ItemPtr& item, const std::string& slot);
    void RefreshContentContainerSize();
    void UpdateStatsUi();
    /// A tile's tap; wasNew says the tap has just cleared the item's new mark (which then needs a save).
    void OpenComparePopup(const ItemPtr& item, bool wasNew = false);
    /// black: the backdrop to reuse, or null for a new one.
    void OpenDisassemblePopup(const ItemPtr& item, eng::GameObject* black);
    void UpdateBottomAttentionIcon();
    void InventoryChangerCb(const ItemPtr& item, bool needChangeValue, bool wasAdded);
    void StatsChangerCb();

    /// Every grid tile, the ones still to be made made now.
    const std::vector<eng::Ref<UIItem>>& Tiles();
    /// The grid tile of this very item, or null.
    UIItem* TileOf(const ItemPtr& item);
    /// The paper-doll tile of a slot, or null.
    UIItem* SlotTile(const std::string& slot) const;

    /// The page of content/ui/menu/inventory.json with its popups; uiCanvas and mmc are the menu's.
    /// Builds the page onto root (a page object of the menu, or a template's root).
    static InventoryController& Build(eng::GameObject& root);
    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ScheduleAutoSave();
    /// Makes the grid tiles of up to `count` of the items still waiting for one.
    void MakeTiles(size_t count);
    /// Shows the built tiles of the filter's kinds; the items still waiting for a tile count as shown.
    void ApplyFilter();
    void RemoveSlotTile(const std::string& slot);
    eng::SubscriptionId inventorySub_ = 0, statsSub_ = 0;
    /// The page has built its first tiles (those arrive without the equip sound).
    bool started_ = false;
    /// The items of the inventory as the page opened whose grid tiles are still to be made, from
    /// waitingFrom_ on.
    std::vector<ItemPtr> waiting_;
    size_t waitingFrom_ = 0;
    long long openedInFrame_ = -1;
};

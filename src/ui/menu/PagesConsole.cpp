/*
 * Binds the menu's inventory, hero, skill, shop, chest and daily reward screens to console names,
 * so that their values can be read and their methods run from there. Registration only hands over
 * accessors: the lambdas look the screen up through Current or Need when they run, so none of them
 * holds a pointer to a screen that may have closed since. Items are reported as indices into
 * PlayerStats::inventory or as JSON, and a missing screen, tile or plate ends in a ConsoleError.
 */
#include "ui/menu/PagesConsole.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "progression/PlayerStats.h"
#include "ui/menu/ChangeHero.h"
#include "ui/menu/CharacterItem.h"
#include "ui/menu/ComparablePopup.h"
#include "ui/menu/DailyRewardItem.h"
#include "ui/menu/DisassemblePopup.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/PopUpDailyRewards.h"
#include "ui/menu/PromoSlider.h"
#include "ui/menu/ShopBuyCoinsForCrystals.h"
#include "ui/menu/ShopPanel.h"
#include "ui/menu/SkillPanellSkillPlate.h"
#include "ui/menu/SkillsPanel.h"
#include "ui/menu/UIItem.h"

namespace {

// Searches the scene afresh on every call and takes the last object found, which settles the
// choice when two screens of one kind exist. Gives null without an engine or without such a
// screen, so the result has to be checked; Need does that for the lambdas below.
template <class T>
T* Current() {
    eng::Engine* e = eng::Engine::TryGet();
    if (!e) return nullptr;
    std::vector<T*> all = e->scene().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.back();
}

// Turns the null of Current into a ConsoleError, which lets the lambdas use the reference without
// a check. Use the reference only within one call, since the screen can be gone by the next.
template <class T>
T& Need() {
    if (T* t = Current<T>()) return *t;
    throw eng::ConsoleError("no such screen is open");
}

// A null item becomes a JSON null instead of being skipped, so place i in the array is still place
// i in the list.
eng::Json ItemsJson(const std::vector<ItemPtr>& items) {
    eng::Json a = eng::Json::array();
    for (const ItemPtr& i : items) a.push_back(i ? eng::Json(*i) : eng::Json(nullptr));
    return a;
}

/// The index of an item in the inventory, -1 when it is not there.
int IndexOf(const ItemPtr& item) {
    // Compares the pointers, not the contents: two items with equal stats are told apart, and a
    // copy of an item is not found.
    for (size_t i = 0; i < PlayerStats::inventory.size(); ++i)
        if (PlayerStats::inventory[i] == item) return static_cast<int>(i);
    return -1;
}

// Members given as &I::name are applied to the screen the Singleton getter returns, while values
// that must be worked out, such as the tile count, are lambdas that fetch the screen with Need.
void RegisterInventory(eng::Console& c) {
    using I = InventoryController;
    c.Singleton<I>("InventoryController", [] { return Current<I>(); })
        .Field("filter", &I::filter)
        .Field("showingItemsNum", &I::showingItemsNum)
        .Field("itemsPerLine", &I::itemsPerLine)
        .Field("itemWidth", &I::itemWidth)
        .Field("itemHeight", &I::itemHeight)
        .Field("uiXdelimer", &I::uiXdelimer)
        .Field("uiYdelimer", &I::uiYdelimer)
        .ReadOnly("contentHeight",
                  [] {
                      I& inv = Need<I>();
                      // This c is the container and hides the console of the same name outside.
                      // When the reference is empty the height reads 0 instead of failing.
                      eng::GameObject* c = inv.containerHeightToChange.Get();
                      return c ? c->GetComponent<eng::RectTransform>()->sizeDelta.y : 0.f;
                  })
        .ReadOnly("tiles", [] { return static_cast<int>(Need<I>().Tiles().size()); })
        .ReadOnly("equippedSlotTiles",
                  [] {
                      // Maps a slot to the inventory index of the item its tile shows: a tile
                      // showing inventory[4] reads 4. Slots with no tile, or with a tile that has
                      // no UIItem, are left out, while an item not in the inventory gives -1.
                      eng::Json j = eng::Json::object();
                      for (const auto& [slot, tile] : Need<I>().equippedSlotTiles)
                          if (tile)
                              if (auto* t = tile->GetComponent<UIItem>()) j[slot] = IndexOf(t->itemLink);
                      return j;
                  })
        .Op("Filter", &I::Filter)
        .Op("Equip", &I::Equip)
        .Op("UnEquip", &I::UnEquip)
        .Op("Disassemble", &I::Disassemble)
        .Op("AddItem", &I::AddItem)
        .Op("EquipUIonly", &I::EquipUIonly)
        .Op("RefreshContentContainerSize", &I::RefreshContentContainerSize)
        .Op("UpdateStatsUi", &I::UpdateStatsUi)
        .Op("UpdateBottomAttentionIcon", &I::UpdateBottomAttentionIcon)
        .Op("OpenComparePopup", [](const ItemPtr& item) { Need<I>().OpenComparePopup(item); })
        .Op("OpenDisassemblePopup",
            [](const ItemPtr& item) { Need<I>().OpenDisassemblePopup(item, nullptr); });
    // A tile's tap: the item's grid tile, or its paper-doll tile while it is worn.
    c.Static("UIItem").Op("CompareItem", [](const ItemPtr& item) {
        I& inv = Need<I>();
        // The null test has to come first, as IsEquipped is called through the pointer. A null
        // item therefore goes to TileOf, like one that is not worn.
        UIItem* tile = item && item->IsEquipped() ? inv.SlotTile(item->equippedSlot) : inv.TileOf(item);
        if (!tile) throw eng::ConsoleError("the item has no tile");
        tile->CompareItem();
    });
    using P = ComparablePopup;
    // Both items are read through IndexOf, so they come out as inventory indices, with -1 for an
    // item that is not in the list.
    c.Singleton<P>("ComparablePopup", [] { return Current<P>(); })
        .Field("fitSelected", &P::fitSelected)
        .Field("fitToCompare", &P::fitToCompare)
        .ReadOnly("itemSelected", [] { return IndexOf(Need<P>().itemSelected); })
        .ReadOnly("itemToCompare", [] { return IndexOf(Need<P>().itemToCompare); })
        .Op("Equip", &P::Equip)
        .Op("UnEquip", &P::UnEquip)
        .Op("Disassemble", &P::Disassemble)
        .Op("Close", &P::Close)
        .Op("Fit", &P::Fit);
    using D = DisassemblePopup;
    c.Singleton<D>("DisassemblePopup", [] { return Current<D>(); })
        .ReadOnly("preview",
                  [] { return Need<D>().preview ? eng::Json(*Need<D>().preview) : eng::Json(nullptr); })
        .Op("Disassemble", &D::Disassemble)
        .Op("Close", &D::Close);
}

void RegisterHeroesAndSkills(eng::Console& c) {
    using H = ChangeHero;
    c.Singleton<H>("ChangeHero", [] { return Current<H>(); })
        .ReadOnly("selectedChar",
                  [] {
                      // Each link from the tile to the hero's record is tested in turn, and a
                      // break at any of them gives -1 instead of an id.
                      CharacterItem* t = Need<H>().selectedChar.Get();
                      return t && t->heroItem && t->heroItem->heroDbLink ? t->heroItem->heroDbLink->Id() : -1;
                  })
        .Op("RenderSelectedCharStats", &H::RenderSelectedCharStats)
        .Op("SelectChoosed", &H::SelectChoosed)
        .Op("BuyChoosedHeroClick", &H::BuyChoosedHeroClick)
        .Op("PurchaseNaxHero", &H::PurchaseNaxHero)
        .Op("OpenGetPremiumPopup", &H::OpenGetPremiumPopup)
        .Op("ToInventory", &H::ToInventory)
        .Op("AnimatePurchase", &H::AnimatePurchase);
    // A hero tile's tap, by the hero's place in the roster.
    c.Static("CharacterItem").Op("Select", [](int index) {
        H& h = Need<H>();
        // The negative test guards the cast to size_t below, and the bounds are checked before the
        // element is read. With 3 tiles the indices 0 to 2 pass, unless the tile there is an empty
        // reference.
        if (index < 0 || index >= static_cast<int>(h.charsItemsList.size()) || !h.charsItemsList[index])
            throw eng::ConsoleError("no hero tile " + std::to_string(index));
        h.charsItemsList[static_cast<size_t>(index)]->Select();
    });
    using S = SkillsPanel;
    c.Singleton<S>("SkillsPanel", [] { return Current<S>(); })
        .Op("UpdateSkillsRedGold", &S::UpdateSkillsRedGold)
        .Op("GoldAddedRemoved", &S::GoldAddedRemoved);
    // A plate's upgrade button, by its skill.
    c.Static("SkillPanellSkillPlate").Op("UpSkillCkick", [](const SkillItemPtr& skill) {
        // Finds the plate by the identity of its skill pointer and passes over empty references.
        // The return leaves the lambda at the first match, so the throw is reached only when no
        // plate fits.
        for (const eng::Ref<SkillPanellSkillPlate>& p : Need<S>().itemsList)
            if (p && p->skillLink == skill) return p->UpSkillCkick();
        throw eng::ConsoleError("no plate for that skill");
    });
}

void RegisterShop(eng::Console& c) {
    using S = ShopPanel;
    // BuyCoins and BuyCrystals also take a game object, which the console line does not supply, so
    // their lambdas pass the panel's own. The amount goes through as given.
    c.Singleton<S>("ShopPanel", [] { return Current<S>(); })
        .Field("superChestCrystalsCost", &S::superChestCrystalsCost)
        .Field("megaChestCrystalsCost", &S::megaChestCrystalsCost)
        .Field("nowShowingAds", &S::nowShowingAds)
        .Op("BuyFreeDailyChest", &S::BuyFreeDailyChest)
        .Op("StartDailyAdsChestAds", &S::StartDailyAdsChestAds)
        .Op("BuyDailyAdsChest", &S::BuyDailyAdsChest)
        .Op("BuySuperChest", &S::BuySuperChest)
        .Op("BuyMegaChest", &S::BuyMegaChest)
        .Op("BuySpecialPromotion1", &S::BuySpecialPromotion1)
        .Op("BuySpecialPromotion2", &S::BuySpecialPromotion2)
        .Op("BuySpecialPromotion3", &S::BuySpecialPromotion3)
        .Op("BuySpecialPromotion4", &S::BuySpecialPromotion4)
        .Op("BuyCoins", [](int crystals) { Need<S>().BuyCoins(crystals, Need<S>().gameObject()); })
        .Op("BuyCrystals", [](int crystals) { Need<S>().BuyCrystals(crystals, Need<S>().gameObject()); })
        .Op("FreeDailyChestInfoBox", &S::FreeDailyChestInfoBox)
        .Op("FreeDailyAdsChestInfoBox", &S::FreeDailyAdsChestInfoBox)
        .Op("SuperChestInfoBox", &S::SuperChestInfoBox)
        .Op("MegaChestInfoBox", &S::MegaChestInfoBox)
        .Op("OpenGetPremiumPopup", &S::OpenGetPremiumPopup)
        .Op("UpdatePremiumStatusUi", &S::UpdatePremiumStatusUi)
        .Op("UpdateDailyQuestsPlatesUi", &S::UpdateDailyQuestsPlatesUi)
        .Op("onNonSkippableVideoClosed", &S::onNonSkippableVideoClosed)
        .Op("onNonSkippableVideoShowFailed", &S::onNonSkippableVideoShowFailed);
    using X = PromoSlider;
    // The fields are bound straight to the members, so access to them does not pass through Slide
    // or ResetSliding.
    c.Singleton<X>("PromoSlider", [] { return Current<X>(); })
        .Field("currentSlide", &X::currentSlide)
        .Field("sliding", &X::sliding)
        .Field("slideDistance", &X::slideDistance)
        .Op("Slide", &X::Slide)
        .Op("ResetSliding", &X::ResetSliding);
    using O = OpenCase;
    // Both values go through Need, so with no chest popup open a read is an error, not an empty
    // list.
    c.Static("OpenCase")
        .ReadOnly("itemList", [] { return ItemsJson(Need<O>().itemList); })
        .ReadOnly("tileX", [] {
            eng::Json a = eng::Json::array();
            // An empty reference still adds a 0, which keeps the places in the array equal to
            // those in golist. A tile standing at x 0 reads the same, so 0 alone does not prove
            // that a tile is there.
            for (const eng::Ref<eng::GameObject>& t : Need<O>().golist)
                a.push_back(t ? t->GetComponent<eng::RectTransform>()->anchoredPosition().x : 0.f);
            return a;
        });
}

void RegisterDailyRewards(eng::Console& c) {
    using D = PopUpDailyRewards;
    c.Singleton<D>("PopUpDailyRewards", [] { return Current<D>(); })
        .Field("nowShowingAds", &D::nowShowingAds)
        .Field("buttonsActive", &D::buttonsActive)
        .ReadOnly("plates",
                  [] {
                      D& d = Need<D>();
                      eng::Json j = eng::Json::object();
                      // Writes one plate's state under its name, or null when the popup has no
                      // such plate, so the key is present either way.
                      auto put = [&](const char* name, const eng::Ref<DailyRewardItem>& p) {
                          j[name] = p ? eng::Json(p->state) : eng::Json(nullptr);
                      };
                      put("questAdsCrystals", d.questAdsCrystals);
                      put("questKillZombies", d.questKillZombies);
                      put("questAdsChest", d.questAdsChest);
                      // Names count from 1 while the list counts from 0: questDays[0] becomes
                      // questDay1. The temporary string behind c_str() lives until the call to put
                      // returns, which is long enough because the key is used inside it.
                      for (size_t i = 0; i < d.questDays.size(); ++i)
                          put(("questDay" + std::to_string(i + 1)).c_str(), d.questDays[i]);
                      return j;
                  })
        .Op("QuestAdsCrystalsClick", &D::QuestAdsCrystalsClick)
        .Op("QuestKill100ZombiesClick", &D::QuestKill100ZombiesClick)
        .Op("QuestWatch5AdsClick", &D::QuestWatch5AdsClick)
        .Op("QuestDailyQuestClickById", &D::QuestDailyQuestClickById)
        .Op("InfoPopupDailyChest", &D::InfoPopupDailyChest)
        .Op("InfoPopup5Days", &D::InfoPopup5Days)
        .Op("Close", &D::Close)
        .Op("SetUpPlates", &D::SetUpPlates)
        .Op("onNonSkippableVideoClosed", &D::onNonSkippableVideoClosed)
        .Op("onNonSkippableVideoShowFailed", &D::onNonSkippableVideoShowFailed);
}

}  // namespace

void RegisterPagesConsole(eng::Console& c) {
    // A page's scroll by the path of its window: 1 shows the top of its content, 0 the end.
    c.Static("PageScroll").Op("ScrollTo", [](const std::string& path, float y) {
        // The lookups are chained so that no current UI, an unknown path and a widget without a
        // PageScroll all end as a null scroll and share one error. Past that check ui is known to
        // be set.
        eng::UiSystem* ui = eng::UiSystem::Current();
        eng::GameObject* w = ui ? ui->FindWidget(path) : nullptr;
        auto* scroll = w ? w->GetComponent<PageScroll>() : nullptr;
        if (!scroll) throw eng::ConsoleError("no page scroll " + path);
        // The normalized position is a share of the scrollable length, so the sizes must be up to
        // date before it is applied. Content changed since the last layout would otherwise be
        // measured at its old height.
        ui->Layout();
        scroll->setNormalizedPosition({0, y});
    });
    RegisterInventory(c);
    RegisterHeroesAndSkills(c);
    RegisterShop(c);
    RegisterDailyRewards(c);
}

/*
 * Exposes the player's progression state to the developer console, so that scripts can read it,
 * change it and run the game's own operations on it. RegisterProgressionConsole first registers
 * the indexed references to the four lists, then fills one "PlayerStats" class with state,
 * operations and event counts, and finally describes the record types those lists hold. The
 * bindings work on the live static members of PlayerStats rather than on a separate model. Event
 * counts sit in one tally shared by the whole process, which subscribes once and is read and
 * cleared through the same class.
 */
#include "progression/ProgressionConsole.h"

#include "engine/console/Console.h"
#include "progression/PlayerStats.h"

namespace {

// Builds the lookup behind a reference such as @inventory/N.
template <class T>
std::function<std::shared_ptr<T>(int)> At(std::vector<std::shared_ptr<T>>& list) {
    // The list is captured by reference, so an index is looked up in the list as it stands at that
    // moment, and the same N can mean another item after a removal. The list must outlive the
    // returned function, which the static lists of PlayerStats do. A negative or too large index
    // gives null instead of reading outside the list.
    return [&list](int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    };
}

std::string DateText(eng::DateTime t) {
    return t.ToString();
}

eng::DateTime ParseDate(const std::string& text) {
    auto t = eng::DateTime::Parse(text);
    // Throwing here happens before the caller assigns, so a bad date leaves premiumEndTime as it
    // was.
    if (!t) throw eng::ConsoleError("a date is \"M/d/yyyy h:mm:ss tt\", got \"" + text + "\"");
    return *t;
}

// State is bound in three ways: Property goes through accessor functions, Field binds the variable
// itself, and ReadOnly supplies a getter alone. The choice matters when a setter does more than
// store a value.
void RegisterState(eng::Console::Class& k) {
    using P = PlayerStats;
    // Some values appear twice under names that differ in case: "HealKitsCount" goes through
    // SetHealKitsCount, while "healKitsCount" writes the variable directly. The tutorial flag
    // follows the same pattern. Likewise, writing the "maxChapter" field skips the rule in
    // SetMaxChapter that progress does not go down. The battle stats from "health" to "extraGold"
    // are results, so a value written there lasts until the next CalculateStats.
    k.Property("gold", &P::GetGold, &P::SetGold)
        .Property("crystals", &P::GetCrystals, &P::SetCrystals)
        .Property("HealKitsCount", &P::HealKitsCount, &P::SetHealKitsCount)
        .Property("IsTutorialFinished", &P::IsTutorialFinished, &P::SetIsTutorialFinished)
        .Property(
            "premiumEndTime", [] { return DateText(P::premiumEndTime); },
            [](const std::string& s) { P::premiumEndTime = ParseDate(s); })
        .Field("maxChapter", &P::maxChapter)
        .Field("freeCraftTry", &P::freeCraftTry)
        .Field("healKitsCount", &P::healKitsCount)
        .Field("personalizedAdsAccepted", &P::personalizedAdsAccepted)
        .Field("isTutorialFinished", &P::isTutorialFinished)
        .Field("interstitialWatched", &P::interstitialWatched)
        .Field("rewardedWatched", &P::rewardedWatched)
        .Field("maxAdventuresCompleted", &P::maxAdventuresCompleted)
        .Field("health", &P::health)
        .Field("dps", &P::dps)
        .Field("crit", &P::crit)
        .Field("critDmg", &P::critDmg)
        .Field("dodge", &P::dodge)
        .Field("accuracy", &P::accuracy)
        .Field("armor", &P::armor)
        .Field("penetration", &P::penetration)
        .Field("aoeResist", &P::aoeResist)
        .Field("extraHeal", &P::extraHeal)
        .Field("extraGold", &P::extraGold)
        .ReadOnly("inventory", [] { return P::inventory; })
        .ReadOnly("heroesList", [] { return P::heroesList; })
        .ReadOnly("craftingList", [] { return P::craftingList; })
        .ReadOnly("skillsList", [] { return P::skillsList; })
        .ReadOnly("Inventory", [] { return P::Inventory(); })
        .ReadOnly("HeroesList", [] { return P::HeroesList(); })
        .ReadOnly("CraftingList", [] { return P::CraftingList(); })
        .ReadOnly("SkillsList", [] { return P::SkillsList(); })
        .ReadOnly("itemStatsByGrade", [] { return eng::Json(P::itemStatsByGrade); })
        .ReadOnly("itemStatsByType", [] { return eng::Json(P::itemStatsByType); })
        .ReadOnly("itemPowerByType", [] { return eng::Json(P::itemPowerByType); });
}

// Binds the functions the game itself uses, so a console call has the same checks and side
// effects: Equip empties the slot, recalculates the stats and raises its events. InitHeroesList
// and InitSkillsList append here too, so on a filled list they add a second set of entries.
void RegisterOperations(eng::Console::Class& k) {
    using P = PlayerStats;
    // The names are plain strings with no link to the functions beside them, so renaming a
    // function leaves the console name, and scripts that use it, unchanged.
    k.Op("ResetState", &P::ResetState)
        .Op("GetGold", &P::GetGold)
        .Op("SetGold", &P::SetGold)
        .Op("GetCrystals", &P::GetCrystals)
        .Op("SetCrystals", &P::SetCrystals)
        .Op("SetHealKitsCount", &P::SetHealKitsCount)
        .Op("SetIsTutorialFinished", &P::SetIsTutorialFinished)
        .Op("HavePremium", &P::HavePremium)
        .Op("PurchasePremium", &P::PurchasePremium)
        .Op("DeactivatePremium", &P::DeactivatePremium)
        .Op("GetShopCoinsValueByCrystals", &P::GetShopCoinsValueByCrystals)
        .Op("BuyCoinsByCrystals", &P::BuyCoinsByCrystals)
        .Op("BuyCrystalsByMoney", &P::BuyCrystalsByMoney)
        .Op("CalculateMinMaxItemLvlBasedOnProgress", &P::CalculateMinMaxItemLvlBasedOnProgress)
        .Op("GetMinMaxItemLvlBasedOnProgress", &P::GetMinMaxItemLvlBasedOnProgress)
        .Op("GetMinMaxItemLvlBasedLvlInteger", &P::GetMinMaxItemLvlBasedLvlInteger)
        .Op("GenerateItemByLvlTypeGrade", &P::GenerateItemByLvlTypeGrade)
        .Op("GenerateRandomInventory", &P::GenerateRandomInventory)
        .Op("AddCraftPartsToInventory", &P::AddCraftPartsToInventory)
        .Op("FindPartsStack", &P::FindPartsStack)
        .Op("SlotCanEquip", &P::SlotCanEquip)
        .Op("CountAvailableAccessorySlots", &P::CountAvailableAccessorySlots)
        .Op("Equip", &P::Equip)
        .Op("UnEquipSlot", &P::UnEquipSlot)
        .Op("GetEquippedItem", &P::GetEquippedItem)
        .Op("GetActiveCharacter", &P::GetActiveCharacter)
        .Op("CalculateStats", &P::CalculateStats)
        .Op("GetCharPowerOnlyAttackDps", &P::GetCharPowerOnlyAttackDps)
        .Op("GetCharHpOnlyHpArmor", &P::GetCharHpOnlyHpArmor)
        .Op("GetEquippedWeaponType", &P::GetEquippedWeaponType)
        .Op("GetMidItemLvl", &P::GetMidItemLvl)
        .Op("Disassemble", &P::Disassemble)
        .Op("GenerateDisassembledPart", &P::GenerateDisassembledPart)
        .Op("Destroy", &P::Destroy)
        .Op("CalculateCraftCosts", &P::CalculateCraftCosts)
        .Op("GetCraftGoldCost", &P::GetCraftGoldCost)
        .Op("GetCraftSecondTime", &P::GetCraftSecondTime)
        .Op("GetCraftAdsReduceTimeSecond", &P::GetCraftAdsReduceTimeSecond)
        .Op("GetCraftCrystalsFinishCost", &P::GetCraftCrystalsFinishCost)
        .Op("GetAvailAbleCraftResources", &P::GetAvailAbleCraftResources)
        .Op("DecreaseResourceCount", &P::DecreaseResourceCount)
        .Op("GetAvailableStartCraftingSlots", &P::GetAvailableStartCraftingSlots)
        .Op("SetFreeCraftTry", &P::SetFreeCraftTry)
        .Op("SetMaxAdventuresCompleted", &P::SetMaxAdventuresCompleted)
        .Op("GetCraftBySlot", &P::GetCraftBySlot)
        .Op("StartCraft", &P::StartCraft)
        .Op("SpeedUpCraft", &P::SpeedUpCraft)
        .Op("OpenCraftedSlot", &P::OpenCraftedSlot)
        .Op("InitHeroesList", &P::InitHeroesList)
        .Op("ChooseHero", &P::ChooseHero)
        .Op("PurchaseHero", &P::PurchaseHero)
        .Op("InitSkillsList",
            [](const eng::Json& levels) {
                // {"id": level, ...} as the console writes it, or [[id, level], ...].
                std::map<int, int> m;
                // JSON object keys are text, so the ids have to be converted by hand: {"3": 2}
                // becomes m[3] = 2. A key that does not begin with a number makes stoi throw
                // before any skill is added.
                if (levels.is_object()) {
                    for (auto it = levels.begin(); it != levels.end(); ++it)
                        m[std::stoi(it.key())] = it.value().get<int>();
                } else {
                    m = levels.get<std::map<int, int>>();
                }
                // Plates not named in the map are still created, at level 0.
                P::InitSkillsList(m);
            })
        .Op("UpgradeSkill", &P::UpgradeSkill)
        .Op("GetSkillByName", &P::GetSkillByName)
        .Op("CalculateChapterInt", &P::CalculateChapterInt)
        .Op("GetMaxChapter", &P::GetMaxChapter)
        .Op("GetMaxChapterNumber", &P::GetMaxChapterNumber)
        .Op("SetMaxChapter", &P::SetMaxChapter)
        .Op("ResetMaxChapter", &P::ResetMaxChapter)
        .Op("GetProgressGoldCoeff", &P::GetProgressGoldCoeff)
        .Op("GetGoldBasedOnLvlCoeff", &P::GetGoldBasedOnLvlCoeff);
}

// Describes the records that the lists and operations hand out. Plain members are writable fields,
// while catalogue links and dates are exposed as operations that just return a value.
void RegisterRecords(eng::Console& c) {
    // Writing a field changes this one item and nothing else. After changing crit or equippedSlot
    // on an inventory item, a script has to run PlayerStats.CalculateStats before the totals
    // follow.
    c.Static("Item")
        .Op("itemDbRef", [](const Item& i) { return i.itemDbRef; })
        .Field("itemLvl", &Item::itemLvl)
        .Field("grade", &Item::grade)
        .Field("power", &Item::power)
        .Field("health", &Item::health)
        .Field("crit", &Item::crit)
        .Field("critDmg", &Item::critDmg)
        .Field("dodge", &Item::dodge)
        .Field("accuracy", &Item::accuracy)
        .Field("armor", &Item::armor)
        .Field("aoeResist", &Item::aoeResist)
        .Field("penetration", &Item::penetration)
        .Field("isNew", &Item::isNew)
        .Field("stack", &Item::stack)
        .Field("equippedSlot", &Item::equippedSlot)
        .Op("IsStackable", &Item::IsStackable)
        .Op("CanBeDisassembled", &Item::CanBeDisassembled)
        .Op("Equip", &Item::Equip)
        .Op("UnEquip", &Item::UnEquip)
        .Op("IsEquipped", &Item::IsEquipped)
        .Op("Type", &Item::Type);
    // The dates are returned as text through DateText, in the same form as premiumEndTime, and
    // cannot be set from here.
    c.Static("CraftingItem")
        .Field("slotId", &CraftingItem::slotId)
        .Field("type", &CraftingItem::type)
        .Op("startTime", [](const CraftingItem& i) { return DateText(i.startTime); })
        .Op("endTime", [](const CraftingItem& i) { return DateText(i.endTime); })
        .Field("level", &CraftingItem::level)
        .Field("grade", &CraftingItem::grade)
        .Field("adsSpeedUpUsed", &CraftingItem::adsSpeedUpUsed)
        .Field("notificationId", &CraftingItem::notificationId)
        .Op("GetCraftAdsSpeedUpSeconds", &CraftingItem::GetCraftAdsSpeedUpSeconds)
        .Op("IsReady", &CraftingItem::IsReady);
    // Setting choosed directly skips ChooseHero, so the other heroes keep their flags and the
    // stats stay as they were. With two heroes flagged, GetActiveCharacter takes the first in the
    // list.
    c.Static("HeroItem")
        .Op("heroDbLink", [](const HeroItem& h) { return h.heroDbLink; })
        .Field("choosed", &HeroItem::choosed)
        .Field("purchased", &HeroItem::purchased);
    // Writing currentLevel charges no gold and leaves the stats alone, unlike UpgradeSkill.
    // GetUpgradePrice follows the new level at once, as it is computed from currentLevel on each
    // call.
    c.Static("SkillItem")
        .Op("dbLink", [](const SkillItem& s) { return s.dbLink; })
        .Field("currentLevel", &SkillItem::currentLevel)
        .Op("GetCurrentStatValue", &SkillItem::GetCurrentStatValue)
        .Op("GetUpgradePrice", &SkillItem::GetUpgradePrice);
}

// How often each change event was raised since the console started, so scripts can check what a flow
// reports (PlayerStats.raisedEvents, cleared by PlayerStats.ClearRaisedEvents).
struct EventTally {
    // Kept as a JSON object keyed by event name, so it can be returned to a script as it is.
    eng::Json counts = eng::Json::object();
    // Holds the subscriptions for as long as the tally lives. Being non-empty also tells
    // RegisterEventTally that the events are already watched.
    std::vector<eng::Subscription> subs;
    // Fits events without arguments. The handler keeps this and the name pointer, so the tally
    // must stay at one address and the name must outlive it, as a string literal does.
    void Watch(const char* name, eng::Event<>& ev) {
        // The zero is needed before the first event: it makes an event that was not raised show up
        // as 0, and the handler reads the old count as an int.
        counts[name] = 0;
        subs.emplace_back(ev, [this, name] { counts[name] = counts[name].get<int>() + 1; });
    }
    void Clear() {
        // The counts go back to 0 but the keys stay. Emptying the object would leave the handlers
        // reading a null where they expect a number.
        for (auto& [name, n] : counts.items()) n = 0;
    }
};

EventTally& Tally() {
    // A function-local static is created on first use and keeps its address, which the handlers
    // that captured it depend on.
    static EventTally t;
    return t;
}

void RegisterEventTally(eng::Console::Class& k) {
    EventTally& t = Tally();
    // A second registration reuses the running tally. Subscribing again would count each event
    // twice: one Equip into an empty slot would show EquipmentChanged as 2 instead of 1.
    if (t.subs.empty()) {
        using P = PlayerStats;
        t.Watch("GoldChanged", P::GoldChanged);
        t.Watch("CrystalsChanged", P::CrystalsChanged);
        // InventoryChanged passes an item and two flags, so it does not fit Watch. Its count is
        // set to 0 and raised by hand in the same way, and the arguments are ignored.
        t.counts["InventoryChanged"] = 0;
        t.subs.emplace_back(P::InventoryChanged, [&t](const ItemPtr&, bool, bool) {
            t.counts["InventoryChanged"] = t.counts["InventoryChanged"].get<int>() + 1;
        });
        t.Watch("EquipmentChanged", P::EquipmentChanged);
        t.Watch("StatsChanged", P::StatsChanged);
        t.Watch("PremiumActivated", P::PremiumActivated);
        t.Watch("HealKitCountChanged", P::HealKitCountChanged);
    }
    // The getter returns a copy, so a result a script has already read does not change with later
    // events.
    k.ReadOnly("raisedEvents", [&t] { return t.counts; }).Op("ClearRaisedEvents", [&t] { t.Clear(); });
}

}  // namespace

void RegisterProgressionConsole(eng::Console& c) {
    c.Reference<Item>("inventory", At(PlayerStats::inventory));
    c.Reference<HeroItem>("heroes", At(PlayerStats::heroesList));
    c.Reference<SkillItem>("skills", At(PlayerStats::skillsList));
    c.Reference<CraftingItem>("crafts", At(PlayerStats::craftingList));
    // The three calls below add to this same class, which is why state, operations and event
    // counts all appear under PlayerStats.
    auto& k = c.Static("PlayerStats");
    RegisterState(k);
    RegisterOperations(k);
    RegisterEventTally(k);
    RegisterRecords(c);
}

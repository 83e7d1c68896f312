#pragma once
// The player model: everything the player owns and has achieved, and the computed battle stats. One
// static class; screens and the battle read it directly and change it only through its operations, and
// refresh themselves from its change events. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Config.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "progression/ConcealedInt.h"
#include "progression/CraftCalculatedItem.h"
#include "progression/CraftingItem.h"
#include "progression/HeroItem.h"
#include "progression/Item.h"
#include "progression/ItemLvlRange.h"
#include "progression/SkillItem.h"

class PlayerStats {
public:
    // ---- state ----
    static inline eng::DateTime premiumEndTime = eng::DateTime::MinValue();
    /// Furthest campaign progress, chapter * 100 + level (0 for a new player).
    static inline int maxChapter = 0;
    /// Extra crafting slots unlocked and not used yet (never below 0). Not in the save record: kept in the
    /// tamper-evident preference "freeCraftTry" and read back at start-up.
    static inline int freeCraftTry = 0;
    /// Heal kits owned; set through SetHealKitsCount to raise HealKitCountChanged.
    static inline int healKitsCount = 0;
    /// Only travels through the save record.
    static inline bool personalizedAdsAccepted = false;
    static inline bool isTutorialFinished = false;
    static inline int interstitialWatched = 0;
    static inline int rewardedWatched = 0;
    /// Highest adventures difficulty completed. Not in the save record (its format is fixed): kept in the
    /// tamper-evident preference "maxAdventuresCompleted" and read back at start-up.
    static inline int maxAdventuresCompleted = 1;

    // ---- computed battle stats (CalculateStats) ----
    static inline int health = 0;
    static inline float dps = 0, crit = 0, critDmg = 0, dodge = 0, accuracy = 0, armor = 0, penetration = 0,
                        aoeResist = 0, extraHeal = 0, extraGold = 0;

    static inline std::vector<ItemPtr> inventory;
    static inline std::vector<HeroItemPtr> heroesList;  ///< One per catalogue hero, catalogue order.
    static inline std::vector<CraftingItemPtr> craftingList;
    static inline std::vector<SkillItemPtr> skillsList;  ///< One per catalogue skill plate.

    // Item generation tables.
    static inline nlohmann::ordered_map<std::string, float> itemStatsByGrade{
        {"gray", 1.f}, {"green", 1.1f}, {"blue", 1.25f}, {"purple", 1.37f}, {"orange", 1.52f}};
    static inline nlohmann::ordered_map<std::string, float> itemStatsByType{
        {"weapon", 1.8f}, {"armor", 1.f}, {"accessory", 0.7f}};
    static inline nlohmann::ordered_map<std::string, float> itemPowerByType{
        {"weapon", 1.f}, {"armor", 0.f}, {"accessory", 0.1f}};

    // ---- change events ----
    static inline eng::Event<> GoldChanged;
    static inline eng::Event<> CrystalsChanged;
    /// (item, needChangeValue, wasAdded): (item, false, true) added; (stack, true, false) a stack shrank;
    /// (stack, false, false) a stack was removed.
    static inline eng::Event<const ItemPtr&, bool, bool> InventoryChanged;
    static inline eng::Event<> EquipmentChanged;
    static inline eng::Event<> StatsChanged;
    static inline eng::Event<> PremiumActivated;
    static inline eng::Event<> HealKitCountChanged;

    /// Writes a tamper-evident local preference ("freeCraftTry", "maxAdventuresCompleted"); installed by
    /// persistence at start-up.
    static inline std::function<void(const std::string& key, int value)> writeSafePref;

    static std::vector<ItemPtr>& Inventory() { return inventory; }
    static std::vector<HeroItemPtr>& HeroesList() { return heroesList; }
    static std::vector<CraftingItemPtr>& CraftingList() { return craftingList; }
    static std::vector<SkillItemPtr>& SkillsList() { return skillsList; }

    /// Back to the values before anything is loaded or created; subscribers are kept.
    static void ResetState();

    // ---- currencies, heal kits, premium, shop ----
    static int GetGold();
    /// Stores the amount (no bounds) and raises GoldChanged.
    static void SetGold(int amount);
    static int GetCrystals();
    static void SetCrystals(int amount);
    static int HealKitsCount() { return healKitsCount; }
    /// Stores and raises HealKitCountChanged.
    static void SetHealKitsCount(int count);
    static bool IsTutorialFinished() { return isTutorialFinished; }
    static void SetIsTutorialFinished(bool v) { isTutorialFinished = v; }
    /// True while premiumEndTime lies in the future.
    static bool HavePremium();
    /// Ten years of premium from now; premium heroes become purchased; raises PremiumActivated.
    static void PurchasePremium(const std::string& type);
    static void DeactivatePremium();
    /// Gold the shop gives for crystalsNum crystals at the current progress.
    static int GetShopCoinsValueByCrystals(int crystalsNum);
    /// False (and nothing changes) when the player has fewer crystals.
    static bool BuyCoinsByCrystals(int crystals);
    /// The grant of a crystal offer bought for money.
    static bool BuyCrystalsByMoney(int crystals);

    // ---- items ----
    static ItemLvlRange CalculateMinMaxItemLvlBasedOnProgress(int progress);
    /// The range at the player's current progress.
    static ItemLvlRange GetMinMaxItemLvlBasedOnProgress();
    /// The range at progress lvl, where 100 or less counts as 100.
    static ItemLvlRange GetMinMaxItemLvlBasedLvlInteger(int lvl);
    /// Rolls an item of parent type `type`; itemDatabaseId 1 or more picks that template, otherwise a
    /// random one; trainingMode makes a level-1 automat for the tutorial. Throws std::invalid_argument for
    /// an unknown type, id or grade.
    static ItemPtr GenerateItemByLvlTypeGrade(const std::string& type, int lvl, const std::string& grade,
                                              bool addToInventory, int itemDatabaseId, bool trainingMode);
    /// The starting inventory of a new player (debug builds get extra parts and num items).
    static void GenerateRandomInventory(int num);
    /// The part stack of `grade` after adding count (created when missing).
    static ItemPtr AddCraftPartsToInventory(const std::string& grade, int count, bool updateInventory);
    /// The part stack of `grade`, or null.
    static ItemPtr FindPartsStack(const std::string& grade);

    // ---- equipment and stats ----
    /// The slot the item would go to.
    static std::string SlotCanEquip(const Item& item);
    static int CountAvailableAccessorySlots();
    static void Equip(const ItemPtr& item, const std::string& slot);
    static void UnEquipSlot(const std::string& slot);
    /// The item equipped in `slot`, or null.
    static ItemPtr GetEquippedItem(const std::string& slot);
    /// The chosen hero, or null.
    static HeroItemPtr GetActiveCharacter();
    /// Recomputes the battle stats from items, hero and skills and raises StatsChanged.
    static void CalculateStats();
    static float GetCharPowerOnlyAttackDps();
    static float GetCharHpOnlyHpArmor();
    /// Child type of the weapon in "gun", "automat" when empty.
    static std::string GetEquippedWeaponType();
    static int GetMidItemLvl();

    // ---- disassembly ----
    /// The part stack that received the parts, or null when the item cannot be disassembled. A worn item
    /// is taken off and the stats recomputed before EquipmentChanged is raised.
    static ItemPtr Disassemble(const ItemPtr& item);
    static ItemPtr GenerateDisassembledPart(const Item& item);
    /// Removes the item from the inventory and raises EquipmentChanged.
    static void Destroy(const ItemPtr& item);

    // ---- crafting ----
    static CraftCalculatedItem CalculateCraftCosts(const std::string& grade, const std::string& type);
    /// Throws std::invalid_argument for a grade or type without a cost factor.
    static int GetCraftGoldCost(const std::string& grade, const std::string& type, int lvl);
    static int GetCraftSecondTime(const std::string& grade, const std::string& type);
    static int GetCraftAdsReduceTimeSecond(const std::string& grade, const std::string& type);
    static int GetCraftCrystalsFinishCost(float secondsToFinish);
    /// Parts of the grade below `grade` that the player holds.
    static int GetAvailAbleCraftResources(const std::string& grade);
    static void DecreaseResourceCount(const std::string& grade, int value);
    static int GetAvailableStartCraftingSlots();
    static void SetFreeCraftTry(int num);
    /// Stores the value and writes it to the preference "maxAdventuresCompleted".
    static void SetMaxAdventuresCompleted(int value);
    /// The craft of `slotId`, or null.
    static CraftingItemPtr GetCraftBySlot(int slotId);
    /// The new craft, or null when it cannot start (slot taken, grade not craftable, too few parts or gold,
    /// no free crafting slot).
    /// The tutorial's craft is ready this many seconds after it starts.
    static constexpr int kTutorialCraftSeconds = 3;
    static CraftingItemPtr StartCraft(const std::string& grade, const std::string& type, int slotId,
                                      bool trainingMode);
    /// "crystals" finishes it for crystals; anything else ("ads", "premium") applies the one speed-up.
    static void SpeedUpCraft(const CraftingItemPtr& item, const std::string& type);
    /// Removes the craft and generates its item into the inventory; null when the slot holds no craft.
    static ItemPtr OpenCraftedSlot(int slotId, bool trainingMode);

    // ---- heroes and skills ----
    static void InitHeroesList(int choosedId, const std::vector<int>& purchasedIds);
    static void ChooseHero(int id);
    static void PurchaseHero(const HeroItemPtr& hero);
    /// purchased: skill plate id to level.
    static void InitSkillsList(const std::map<int, int>& purchased);
    static void UpgradeSkill(const SkillItemPtr& skill);
    /// The skill with this catalogue name, or null.
    static SkillItemPtr GetSkillByName(const std::string& name);

    // ---- progress ----
    /// "c2_15" -> 215; the last level of a chapter encodes as the next chapter's 00 ("c1_30" -> 200).
    static int CalculateChapterInt(const std::string& chapterString);
    /// maxChapter, or 100 for a new player.
    static int GetMaxChapter();
    static int GetMaxChapterNumber();
    /// Raises maxChapter to the level's encoding, never lowers it.
    static void SetMaxChapter(const std::string& chapter);
    static void ResetMaxChapter(const std::string& chapter);
    static float GetProgressGoldCoeff();
    static int GetGoldBasedOnLvlCoeff();

private:
    static inline ConcealedInt gold;
    static inline ConcealedInt crystals;
};

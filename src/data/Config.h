#pragma once
// Tuning values read directly by the whole game. Each reader takes the field at the moment it needs it,
// so a remote override applied at run time reaches every later read. Thirteen fields are overridden by
// remote configuration (marked "Remote"); the override is applied by the analytics service on the main
// thread, so the fields are plain statics.
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Math.h"

class Config {
public:
    /// Debug build switch: start-up grants, analytics collection, item and crafting shortcuts, ads test mode.
    static inline bool debugMode = false;
    /// Store build: review prompts and the fortune wheel after fixed campaign levels.
    static inline bool googleBuild = true;
    static inline int showInterstitialAds = 1;         ///< Remote.
    static inline int reviveForCrystals = 1;           ///< Remote. 1: revival costs crystals, else an ad.
    static inline int reviveCrystalsCost = 25;         ///< Remote.
    static inline int healKitsPromoForCrystals = 1;    ///< Remote.
    static inline int healKitsPromoCrystalsCost = 25;  ///< Remote.
    static inline int craftSlotsForCrystals =
        1;  ///< Remote. 1: extra crafting slot for crystals, else an ad.
    static inline int craftSlotsCrystalsCost = 25;  ///< Remote.
    static inline int startCrystals = 100;          ///< Remote. Crystals of a new player.
    static inline int promo1CrystalsCost = 350;     ///< Remote.
    /// Affordable or improved values in the menus (34, 235, 42, 255).
    static inline eng::Color greenColor{34 / 255.f, 235 / 255.f, 42 / 255.f, 1.f};
    /// Unaffordable or worse values (236, 67, 67, 255).
    static inline eng::Color redColor{236 / 255.f, 67 / 255.f, 67 / 255.f, 1.f};
    static inline float dieTimer = 10;
    static inline int campaignChapterLevelsNum = 30;
    static inline int campaignChapterStageNum = 5;
    static inline int livesToRevive = 1;
    static inline float spawnedZombieStickyChance = 0.25f;
    static inline float resurrectPlayerImmortalTime = 5;
    static inline int tutorialLasLvl = 4;
    static inline int preventStarterDeathTimes = 12;
    static inline int healthKitCooldown = 40;
    static inline int useHealKitWhenHpBelowPercent = 40;
    static inline int healKitTicks = 3;
    static inline int healKitRestoresPercent = 35;
    static inline int healKitFirstTickPercent = 40;
    static inline int healKitAdsPromotionCount = 5;
    static inline float interstitialTimer = 60;              ///< Remote.
    static inline float nextInterstitialAfterRewarded = 30;  ///< Remote.
    static inline float configDmgCoeff = 1;                  ///< Remote. Global multiplier on enemy damage.
    static inline float configHpCoeff = 1;                   ///< Remote. Global multiplier on enemy health.
    static inline int baseItemHp = 30;
    static inline int baseItemDPS = 31;
    static inline float baseItemArmor = 1;
    static inline float maxArmorInItem = 15;
    static inline int baseGoldReceiving = 50;
    static inline float itemLevelDropRate = 300;
    static inline float partsLevelDropRate = 600;
    static inline float crystalCoinsCourse = 100;
    static inline float crystalCraftSecondsTimeCourse = 120;
    static inline float fortuneHealKitPercentToRestore = 0.4f;
    static inline float chapterHealKitPercentToRestore = 0.4f;
    static inline int baseLevel1Dps = 48;
    static inline int baseLevel1Hp = 200;
    static inline int adventuresTotalLevelsWithBoss = 7;
    static inline int adventuresTime = 599;
    /// Grade weights of the grade roll, highest grade compared first; insertion order is kept.
    static inline nlohmann::ordered_map<std::string, float> gradesDropRates{
        {"gray", 98.f}, {"green", 1.6f}, {"blue", 0.3f}, {"purple", 0.1f}, {"orange", 0.f}};
    /// Half-width of the random spread of generated item stats.
    static inline float randomizeStatCoeff = 0.3f;
};

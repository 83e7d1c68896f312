#pragma once
// The game's state that outlives a scene — Config's tuning, PlayerStats' player and SceneDirector's
// cross-scene statics — saved when a guard is made and put back when it goes. A fixture that changes any
// of it holds one guard (declared before its engine), so no test leaves its changes to the next.
// A new static in one of these classes gets its line here.
#include <functional>
#include <utility>
#include <vector>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "progression/PlayerStats.h"

class GlobalStateGuard {
public:
    GlobalStateGuard() {
        KeepConfig();
        KeepPlayerStats();
        KeepSceneDirector();
    }
    ~GlobalStateGuard() { Restore(); }
    /// Puts everything back as it was when the guard was made (between the cases of one test, too).
    void Restore() const {
        for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
    }
    GlobalStateGuard(const GlobalStateGuard&) = delete;
    GlobalStateGuard& operator=(const GlobalStateGuard&) = delete;

private:
    // Put back by moving in a copy: ordered_map's pairs with const keys cannot be assigned one by one.
    template <class T>
    void Keep(T& v) {
        restore_.push_back([&v, old = v] { v = T(old); });
    }
    template <class... T>
    void KeepAll(T&... v) {
        (Keep(v), ...);
    }

    void KeepConfig() {
        using C = Config;
        KeepAll(
            C::debugMode, C::googleBuild, C::showInterstitialAds, C::reviveForCrystals, C::reviveCrystalsCost,
            C::healKitsPromoForCrystals, C::healKitsPromoCrystalsCost, C::craftSlotsForCrystals,
            C::craftSlotsCrystalsCost, C::startCrystals, C::promo1CrystalsCost, C::greenColor, C::redColor,
            C::dieTimer, C::campaignChapterLevelsNum, C::campaignChapterStageNum, C::livesToRevive,
            C::spawnedZombieStickyChance, C::resurrectPlayerImmortalTime, C::tutorialLasLvl,
            C::preventStarterDeathTimes, C::healthKitCooldown, C::useHealKitWhenHpBelowPercent,
            C::healKitTicks, C::healKitRestoresPercent, C::healKitFirstTickPercent,
            C::healKitAdsPromotionCount, C::interstitialTimer, C::nextInterstitialAfterRewarded,
            C::configDmgCoeff, C::configHpCoeff, C::baseItemHp, C::baseItemDPS, C::baseItemArmor,
            C::maxArmorInItem, C::baseGoldReceiving, C::itemLevelDropRate, C::partsLevelDropRate,
            C::crystalCoinsCourse, C::crystalCraftSecondsTimeCourse, C::fortuneHealKitPercentToRestore,
            C::chapterHealKitPercentToRestore, C::baseLevel1Dps, C::baseLevel1Hp,
            C::adventuresTotalLevelsWithBoss, C::adventuresTime, C::gradesDropRates, C::randomizeStatCoeff);
    }
    void KeepPlayerStats() {
        using P = PlayerStats;
        KeepAll(P::premiumEndTime, P::maxChapter, P::freeCraftTry, P::healKitsCount,
                P::personalizedAdsAccepted, P::isTutorialFinished, P::interstitialWatched, P::rewardedWatched,
                P::maxAdventuresCompleted, P::health, P::dps, P::crit, P::critDmg, P::dodge, P::accuracy,
                P::armor, P::penetration, P::aoeResist, P::extraHeal, P::extraGold, P::inventory,
                P::heroesList, P::craftingList, P::skillsList, P::itemStatsByGrade, P::itemStatsByType,
                P::itemPowerByType, P::writeSafePref);
        restore_.push_back([gold = P::GetGold(), crystals = P::GetCrystals()] {
            P::SetGold(gold);
            P::SetCrystals(crystals);
        });
    }
    void KeepSceneDirector() {
        using S = SceneDirector;
        KeepAll(S::Instance, S::playMode, S::livesLeft, S::crossSceneHealth, S::goldReceived,
                S::itemsReceived, S::partsReceived, S::levelFromCampaignContinue,
                S::currentAdventuresLvlsList, S::currentAdventuresLvlProgress, S::currentAdventuresTimePlayed,
                S::currentAdventuresLvlDifficult, S::sceneWeapon, S::canShowPromo, S::lastReport);
    }

    std::vector<std::function<void()>> restore_;
};

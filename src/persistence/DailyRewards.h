#pragma once
// The daily rewards' state and rules: free crystals every 4 hours, the daily kill and ad quests, the
// five-day login series and the shop's two daily chests. The dates of last use and the counters travel
// in the save record. Days are calendar dates of the local clock (eng::Clock): a claim on December 31st
// and the next on January 2nd are two days apart, and a claim a year ago is not "today".
#include <string>

#include "engine/base/DateTime.h"

class DailyRewards {
public:
    static inline eng::DateTime shopFreeDailyChestLastOpened;
    static inline eng::DateTime shopFreeDailyAdsChestLastOpened;
    static inline eng::DateTime battleFreeDailyAds5CrystalsOpened;
    /// Seconds between two free-crystal claims.
    static inline int battleFreeDailyAds5CrystalsOpenedSecondsTime = 14400;
    static inline eng::DateTime zombie100killedOpened;
    /// Kills counted for the kill quest, capped at zombiesNeedToKill.
    static inline int zombiesKilled = 0;
    static inline int zombiesNeedToKill = 100;
    static inline eng::DateTime watch5AdsChestOpened;
    /// Ads counted for the ad quest, capped at watch5AdsAdsWatchToFinish.
    static inline int watch5AdsAdsWatched = 0;
    static inline int watch5AdsAdsWatchToFinish = 5;
    static inline eng::DateTime daily5DaysChestOpened;
    /// Index of the last claimed series day (0..4), or -1 when the series starts over.
    static inline int daily5DaysChestLasNumChestOpened = 0;

    /// Crystals one free-crystal claim gives.
    static constexpr int kFreeCrystals = 10;

    /// Back to the values of a fresh launch.
    static void ResetState();

    // ---- the shop's daily chests ----
    static bool CanShopFreeDailyChest();
    static void UpdateShopFreeDailyChestUsed();
    static bool CanShopFreeDailyAdsChest();
    static void UpdateCanShopFreeDailyAdsChestUsed();

    // ---- free crystals ----
    /// True once 14400 s have passed since the last claim.
    static bool CanBattleFreeDailyAds5CrystalsChest();
    /// Records the claim and adds 10 crystals.
    static void FinishBattleFreeDailyAds5Crystals();

    // ---- kill quest ----
    /// "completed" (claimed today), "active" (target reached) or "inProgress".
    static std::string GetStatusZombieKilledQuest();
    static int GetZombies100KilledQuestKilledValue() { return zombiesKilled; }
    static void ZombieKilledQuestTriggerPlus();
    /// Records the claim, resets the count and adds the progress-scaled gold.
    static void FinishQuestZombiesKilled100();
    /// Every kill of any level: counted only while the quest is in progress.
    static void MonsterKilled();

    // ---- ad quest ----
    static std::string GetStatusWatch5AdsChestQuest();
    static int GetWatch5AdsChestValue() { return watch5AdsAdsWatched; }
    static void Watch5AdsChestTriggerPlus();
    static void FinishQuestWatch5AdsQuest();

    // ---- five-day series ----
    /// "finished", "active" or "locked" for day id (0..4); a missed day restarts the series first.
    static std::string GetStatusDailyQuestById(int id);
    static int GetStatusDailyQuestLastCompletedId() { return daily5DaysChestLasNumChestOpened; }
    /// Claims day id; after day 5 the next claim is day 1 again.
    static void CompleteDailyQuestById(int id);

private:
    static bool IsToday(eng::DateTime t);
    static std::string QuestStatus(eng::DateTime lastClaim, int count, int target);
};

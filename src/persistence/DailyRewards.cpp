/*
 * Decides which daily rewards can be claimed and records the claims in static state. A claim
 * stores the current time, and the checks compare it with the clock: by calendar date, except for
 * the free crystals, which count elapsed seconds. The methods that record a claim do not check
 * whether it is due, so callers ask first.
 */
#include "persistence/DailyRewards.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"

namespace {

eng::DateTime Now() {
    return eng::Clock::Now();
}

void LogQuest(const std::string& quest) {
    AnalyticsEvents::DailyRewards(quest);
}

}  // namespace

void DailyRewards::ResetState() {
    shopFreeDailyChestLastOpened = shopFreeDailyAdsChestLastOpened = battleFreeDailyAds5CrystalsOpened = {};
    zombie100killedOpened = watch5AdsChestOpened = daily5DaysChestOpened = {};
    battleFreeDailyAds5CrystalsOpenedSecondsTime = 14400;
    zombiesKilled = 0;
    zombiesNeedToKill = 100;
    watch5AdsAdsWatched = 0;
    watch5AdsAdsWatchToFinish = 5;
    daily5DaysChestLasNumChestOpened = 0;
}

bool DailyRewards::IsToday(eng::DateTime t) {
    return t.Date() == Now().Date();
}

bool DailyRewards::CanShopFreeDailyChest() {
    return !IsToday(shopFreeDailyChestLastOpened);
}
void DailyRewards::UpdateShopFreeDailyChestUsed() {
    shopFreeDailyChestLastOpened = Now();
}
bool DailyRewards::CanShopFreeDailyAdsChest() {
    return !IsToday(shopFreeDailyAdsChestLastOpened);
}
void DailyRewards::UpdateCanShopFreeDailyAdsChestUsed() {
    shopFreeDailyAdsChestLastOpened = Now();
}

// The limit is exclusive: after a claim at 10:00:00 with 14400 seconds, 14:00:00 still gives false
// and 14:00:01 gives true.
bool DailyRewards::CanBattleFreeDailyAds5CrystalsChest() {
    return Now() > battleFreeDailyAds5CrystalsOpened +
                       eng::TimeSpan::FromSeconds(battleFreeDailyAds5CrystalsOpenedSecondsTime);
}

void DailyRewards::FinishBattleFreeDailyAds5Crystals() {
    battleFreeDailyAds5CrystalsOpened = Now();
    PlayerStats::SetCrystals(eng::AddClamped(PlayerStats::GetCrystals(), kFreeCrystals));
    LogQuest("5_ads_crystals");
}

// The claim date is tested first, so a quest claimed today stays completed whatever its counter
// says. From the next date on the counter decides: 99 of 100 is inProgress, 100 of 100 is active.
std::string DailyRewards::QuestStatus(eng::DateTime lastClaim, int count, int target) {
    if (IsToday(lastClaim)) return "completed";
    return count >= target ? "active" : "inProgress";
}

std::string DailyRewards::GetStatusZombieKilledQuest() {
    return QuestStatus(zombie100killedOpened, zombiesKilled, zombiesNeedToKill);
}

void DailyRewards::ZombieKilledQuestTriggerPlus() {
    zombiesKilled = std::min(eng::AddClamped(zombiesKilled, 1), zombiesNeedToKill);
}

void DailyRewards::FinishQuestZombiesKilled100() {
    zombie100killedOpened = Now();
    zombiesKilled = 0;
    PlayerStats::SetGold(eng::AddClamped(PlayerStats::GetGold(), PlayerStats::GetGoldBasedOnLvlCoeff()));
    LogQuest("100_zombies");
}

void DailyRewards::MonsterKilled() {
    // Kills after today's claim are not counted, so the next day's quest starts from the 0 set by
    // the claim.
    if (GetStatusZombieKilledQuest() == "inProgress") ZombieKilledQuestTriggerPlus();
}

std::string DailyRewards::GetStatusWatch5AdsChestQuest() {
    return QuestStatus(watch5AdsChestOpened, watch5AdsAdsWatched, watch5AdsAdsWatchToFinish);
}

void DailyRewards::Watch5AdsChestTriggerPlus() {
    watch5AdsAdsWatched = std::min(watch5AdsAdsWatched + 1, watch5AdsAdsWatchToFinish);
}

void DailyRewards::FinishQuestWatch5AdsQuest() {
    watch5AdsChestOpened = Now();
    watch5AdsAdsWatched = 0;
    LogQuest("5_ads_quest");
}

// Asking can change the state: a lapsed series is set to -1 before the index is read. With id 1
// claimed on the 1st, id 2 is active on the 2nd; on the 3rd the gap is two days and id 0 is active
// instead.
std::string DailyRewards::GetStatusDailyQuestById(int id) {
    eng::DateTime now = Now();
    // A whole calendar day without a claim in between starts the series over.
    if (now > daily5DaysChestOpened &&
        now.Date() - daily5DaysChestOpened.Date() >= eng::TimeSpan::FromDays(2))
        daily5DaysChestLasNumChestOpened = -1;
    int last = daily5DaysChestLasNumChestOpened;
    if (IsToday(daily5DaysChestOpened)) return id <= last ? "finished" : "locked";
    if (id == last + 1) return "active";
    return id <= last ? "finished" : "locked";
}

void DailyRewards::CompleteDailyQuestById(int id) {
    // Storing -1 after id 4 makes id 0 equal last + 1, so it turns active on the next date.
    daily5DaysChestLasNumChestOpened = id == 4 ? -1 : id;
    daily5DaysChestOpened = Now();
    LogQuest(AnalyticsEvents::DailyDay(id + 1));
}

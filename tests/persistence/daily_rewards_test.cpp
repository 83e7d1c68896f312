// The daily rewards' rules with the clock moved: 4-hour free crystals, daily quests, the five-day series,
// the shop's daily chests, across midnight and across the turn of the year.
#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace {

// Moves the engine clock to chosen moments and checks what the daily rewards answer there. The
// constructor makes a new player, and a test then sets the clock, makes claims or counts events,
// and asks for the statuses again. The statuses follow the clock at the time of asking, so moving
// it is enough to open or lock a reward. The state is static, so a test may also write a counter
// or a claim date directly to start in the middle of a series.
class Daily : public ModelTest {
protected:
    Daily() { MakeNewPlayer(); }
    static void Now(eng::DateTime t) { eng::Clock::Set(t); }
    // Reads all five ids in order, so one comparison also catches a day that opened too early.
    static std::vector<std::string> Series() {
        std::vector<std::string> s;
        for (int id = 0; id < 5; ++id) s.push_back(DailyRewards::GetStatusDailyQuestById(id));
        return s;
    }
    using V = std::vector<std::string>;
};

TEST_F(Daily, FreeCrystalsComeBackFourHoursLater) {
    EXPECT_TRUE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
    Now(At(2026, 3, 9, 9, 0, 0));
    int crystals = PlayerStats::GetCrystals();
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    EXPECT_EQ(PlayerStats::GetCrystals(), crystals + 10);
    // The limit is strict: after the 9:00:00 claim, 13:00:00 is exactly four hours and still
    // refuses, and 13:00:01 is the first second that allows a new claim.
    for (auto [t, claimable] :
         {std::pair{At(2026, 3, 9, 9, 0, 1), false}, std::pair{At(2026, 3, 9, 12, 59, 59), false},
          std::pair{At(2026, 3, 9, 13, 0, 0), false}, std::pair{At(2026, 3, 9, 13, 0, 1), true}}) {
        Now(t);
        EXPECT_EQ(DailyRewards::CanBattleFreeDailyAds5CrystalsChest(), claimable) << t.ToString();
    }
}

TEST_F(Daily, KillQuestCountsToOneHundredThenWaitsForTomorrow) {
    Now(At(2026, 3, 9, 18, 0, 0));
    for (int i = 0; i < 99; ++i) DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress");
    DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "active");
    // These bring the calls to 120, yet the value stays at 100.
    for (int i = 0; i < 20; ++i) DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::GetZombies100KilledQuestKilledValue(), 100);

    int gold = PlayerStats::GetGold();
    DailyRewards::FinishQuestZombiesKilled100();
    EXPECT_EQ(PlayerStats::GetGold(), gold + PlayerStats::GetGoldBasedOnLvlCoeff());
    EXPECT_EQ(DailyRewards::zombiesKilled, 0);
    // Kills after the claim do not count until the quest opens again.
    for (int i = 0; i < 5; ++i) DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::zombiesKilled, 0);
    Now(At(2026, 3, 9, 23, 59, 59));
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "completed");
    // Only six hours after the 18:00 claim, so the quest opens by calendar date and not by elapsed
    // time.
    Now(At(2026, 3, 10, 0, 0, 0));
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress");
    DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::zombiesKilled, 1);
}

TEST_F(Daily, AdQuestCapsAtFive) {
    for (int i = 0; i < 4; ++i) DailyRewards::Watch5AdsChestTriggerPlus();
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "inProgress");
    DailyRewards::Watch5AdsChestTriggerPlus();
    // A sixth ad while the count is already 5 adds nothing.
    DailyRewards::Watch5AdsChestTriggerPlus();
    EXPECT_EQ(DailyRewards::GetWatch5AdsChestValue(), 5);
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "active");
    DailyRewards::FinishQuestWatch5AdsQuest();
    EXPECT_EQ(DailyRewards::GetWatch5AdsChestValue(), 0);
    // The count is back at 0 here, so the status comes from the claim and not from the count.
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "completed");
}

TEST_F(Daily, SeriesAdvancesOneDayPerCalendarDay) {
    Now(At(2026, 3, 9, 8, 0, 0));  // a Monday
    EXPECT_EQ(Series(), (V{"active", "locked", "locked", "locked", "locked"}));
    DailyRewards::CompleteDailyQuestById(0);
    // The second day stays locked after the first is claimed; it takes a new date to open it.
    EXPECT_EQ(Series(), (V{"finished", "locked", "locked", "locked", "locked"}));
    Now(At(2026, 3, 10, 23, 0, 0));
    EXPECT_EQ(Series(), (V{"finished", "active", "locked", "locked", "locked"}));
    DailyRewards::CompleteDailyQuestById(1);
    Now(At(2026, 3, 11, 0, 30, 0));  // just after midnight is the next day
    EXPECT_EQ(Series(), (V{"finished", "finished", "active", "locked", "locked"}));
}

TEST_F(Daily, MissedDayRestartsTheSeries) {
    // The field holds the zero-based id of the last claimed day, so 1 means ids 0 and 1 are done
    // and id 2 is next.
    DailyRewards::daily5DaysChestLasNumChestOpened = 1;
    Now(At(2026, 3, 9, 20, 0, 0));  // Monday: day 3
    DailyRewards::CompleteDailyQuestById(2);
    Now(At(2026, 3, 11, 7, 0, 0));  // Wednesday, nothing claimed on Tuesday
    EXPECT_EQ(Series(), (V{"active", "locked", "locked", "locked", "locked"}));
    EXPECT_EQ(DailyRewards::GetStatusDailyQuestLastCompletedId(), -1);
}

TEST_F(Daily, DayFiveLeadsToDayOneTomorrow) {
    DailyRewards::daily5DaysChestLasNumChestOpened = 3;
    Now(At(2026, 3, 13, 10, 0, 0));
    DailyRewards::CompleteDailyQuestById(4);
    // The fifth claim puts the last id back to -1 at once, the value for no claimed day. The claim
    // date still blocks the rest of the day, so the first day stays locked until midnight.
    EXPECT_EQ(DailyRewards::GetStatusDailyQuestLastCompletedId(), -1);
    EXPECT_EQ(Series(), (V{"locked", "locked", "locked", "locked", "locked"}));
    Now(At(2026, 3, 14, 0, 0, 0));
    EXPECT_EQ(Series(), (V{"active", "locked", "locked", "locked", "locked"}));
}

TEST_F(Daily, DaysAreCalendarDatesAcrossTheTurnOfTheYear) {
    // A claim on the last day of the year leads to the next day on January 1st...
    DailyRewards::daily5DaysChestLasNumChestOpened = -1;
    Now(At(2026, 12, 31, 22, 0, 0));
    DailyRewards::CompleteDailyQuestById(0);
    // The day of the year drops from 365 to 1 here, so a next-day test on that number alone would
    // miss it.
    Now(At(2027, 1, 1, 9, 0, 0));
    EXPECT_EQ(Series(), (V{"finished", "active", "locked", "locked", "locked"}));
    // ...and a missed January 1st restarts the series on January 2nd.
    Now(At(2027, 1, 2, 9, 0, 0));
    EXPECT_EQ(Series(), (V{"active", "locked", "locked", "locked", "locked"}));

    // A quest claimed a year ago is not claimed today; a new player's never-claimed quest is open on
    // January 1st.
    DailyRewards::zombie100killedOpened = At(2026, 1, 1, 12, 0, 0);
    Now(At(2027, 1, 1, 12, 0, 0));
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress");
    // MinValue stands for never claimed and is itself a January 1st, in year 1. A comparison that
    // ignored the year would take it for a claim made today.
    DailyRewards::zombie100killedOpened = eng::DateTime::MinValue();
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress");
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest());
}

TEST_F(Daily, ShopChestsOncePerCalendarDay) {
    Now(At(2026, 3, 9, 23, 59, 0));
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest());
    // The two chests keep separate claim times, so using this one leaves the ads chest open.
    DailyRewards::UpdateShopFreeDailyChestUsed();
    EXPECT_FALSE(DailyRewards::CanShopFreeDailyChest());
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyAdsChest());
    DailyRewards::UpdateCanShopFreeDailyAdsChestUsed();
    EXPECT_FALSE(DailyRewards::CanShopFreeDailyAdsChest());
    Now(At(2026, 3, 10, 0, 0, 1));
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest());
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyAdsChest());
    Now(At(2027, 3, 9, 12, 0, 0));  // the same day of a later year
    DailyRewards::UpdateShopFreeDailyChestUsed();
    // March 9th 2027 and March 8th 2028 are both day 68 of their year, the latter because of
    // February 29th.
    Now(At(2028, 3, 8, 12, 0, 0));  // a leap year: the same day of the year, another date
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest());
}

TEST_F(Daily, StateTravelsInTheRecord) {
    Now(At(2026, 3, 9, 9, 0, 0));
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    DailyRewards::CompleteDailyQuestById(0);
    for (int i = 0; i < 40; ++i) DailyRewards::MonsterKilled();
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    // Clears the static state, so the values checked below can only come from the stored record.
    ResetModel();
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()));
    EXPECT_EQ(DailyRewards::zombiesKilled, 40);
    EXPECT_EQ(DailyRewards::battleFreeDailyAds5CrystalsOpened, At(2026, 3, 9, 9, 0, 0));
    EXPECT_FALSE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
    EXPECT_EQ(Series(), (V{"finished", "locked", "locked", "locked", "locked"}));
}

}  // namespace

// The daily rewards popup: the plates' states on a moving clock and every claim path.
#include "PagesFixture.h"
#include "ui/menu/DailyRewardItem.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PopUpDailyRewards.h"

namespace {

// Mounts the daily rewards popup under the menu canvas of PagesFixture and drives it through taps,
// direct calls of its click handlers and scripted ads, with eng::Clock moved by hand. The claims
// leave their marks in the statics of DailyRewards and PlayerStats, and SetUpPlates turns those
// and the clock into the plates' state strings. A test that moves the clock or changes the
// counters directly therefore has to call SetUpPlates before it reads a state. Statics a test
// seeds itself must be set before Open.
class Daily : public PagesFixture {
protected:
    // Hands over the menu canvas before any time runs, then gives the popup 0.6 s, by which its
    // buttons must be active.
    PopUpDailyRewards& Open() {
        eng::GameObject& go = Mount(PopUpDailyRewards::MakeTemplate());
        auto& p = *go.GetComponent<PopUpDailyRewards>();
        p.mmc = mmc;
        Run(0.6);
        EXPECT_TRUE(p.buttonsActive);
        return p;
    }
    std::vector<std::string> Days(PopUpDailyRewards& p) {
        std::vector<std::string> out;
        for (const eng::Ref<DailyRewardItem>& d : p.questDays) out.push_back(d->state);
        return out;
    }
    // Moves only the wall clock, by 24 * 3600 = 86400 s, so to the same time on the next date; no
    // engine time passes, which is why the plates are refreshed by hand.
    void NextDay(PopUpDailyRewards& p) {
        eng::Clock::Advance(24 * 3600);
        p.SetUpPlates();
    }
    using States = std::vector<std::string>;
};

TEST_F(Daily, TheFiveDaysAdvanceOneADayAndStartOverAfterAMissedDay) {
    PopUpDailyRewards& p = Open();
    EXPECT_EQ(Days(p), (States{"active", "disabled", "disabled", "disabled", "disabled"}));
    const int base = PlayerStats::GetGoldBasedOnLvlCoeff();
    // A locked day 2 promises three times the base gold; claiming it grants 1.8 times.
    EXPECT_EQ(p.questDays[1]->Caption()->text, std::to_string(3 * base));

    const int gold = PlayerStats::GetGold();
    ASSERT_TRUE(Tap(&p.questDays[0]->gameObject()));
    // The cast drops the fraction of the half: a base of 101 would pay 50, not 51.
    EXPECT_EQ(PlayerStats::GetGold(), gold + static_cast<int>(base * 0.5f));
    p.SetUpPlates();
    EXPECT_EQ(Days(p), (States{"completed", "disabled", "disabled", "disabled", "disabled"}));
    EXPECT_EQ(Logged("daily_rewards", "quest", "daily_day_1"), 1);
    EXPECT_GT(mmc->nextSaveTime, 0) << "the claim is saved with the auto-save";
    // Calling the handler directly skips Tap's checks, so its own refusals are seen: a claimed
    // day, the next one in line and one with unclaimed days before it.
    p.QuestDailyQuestClickById(0);
    EXPECT_EQ(LastMessage(), "Quest Completed");
    p.QuestDailyQuestClickById(1);
    EXPECT_EQ(LastMessage(), "Will be available tomorrow");
    p.QuestDailyQuestClickById(3);
    EXPECT_EQ(LastMessage(), "Complete the previous quests first");

    NextDay(p);
    EXPECT_EQ(Days(p), (States{"completed", "active", "disabled", "disabled", "disabled"}));
    const int before = PlayerStats::GetGold();
    p.QuestDailyQuestClickById(1);
    EXPECT_EQ(PlayerStats::GetGold(), before + static_cast<int>(base * 1.8f));
    NextDay(p);
    p.QuestDailyQuestClickById(2);
    EXPECT_EQ(PlayerStats::FindPartsStack("green")->stack, 10);
    // Nothing the next day: the day after, the series starts over.
    NextDay(p);
    // Day 3 was claimed on 11 March, so this second step reaches the 13th with the 12th left
    // empty, and day 1 is open again.
    NextDay(p);
    EXPECT_EQ(Days(p), (States{"active", "disabled", "disabled", "disabled", "disabled"}));
}

TEST_F(Daily, DayFiveIsAChestAndTheSeriesComesRoundTheNextDay) {
    // The number is a zero-based index: 3 means days 1 to 4 are taken, which with a last claim one
    // day ago leaves day 5 for today.
    DailyRewards::daily5DaysChestLasNumChestOpened = 3;
    DailyRewards::daily5DaysChestOpened = eng::Clock::Now() - eng::TimeSpan::FromDays(1);
    PopUpDailyRewards& p = Open();
    EXPECT_EQ(Days(p), (States{"completed", "completed", "completed", "completed", "active"}));
    const int crystals = PlayerStats::GetCrystals();
    ASSERT_TRUE(Tap(&p.questDays[4]->gameObject()));
    OpenCase* chest = Find<OpenCase>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->type, "battleAdsBox");
    const std::vector<ItemPtr>& list = chest->itemList;
    EXPECT_EQ(list.front()->grade, "blue");
    const Item& parts = *list[list.size() - 2];
    EXPECT_EQ(parts.grade, "green");
    EXPECT_GE(parts.stack, 12);
    EXPECT_LE(parts.stack, 15);
    EXPECT_EQ(list.back()->stack, 35);
    // No engine time has run since the tap, so the crystals are credited by the claim itself and
    // not by anything the chest plays later.
    EXPECT_EQ(PlayerStats::GetCrystals(), crystals + 35);
    EXPECT_NE(SavedGold(), -1) << "a chest is saved at once";
    p.SetUpPlates();
    EXPECT_EQ(Days(p), (States{"disabled", "disabled", "disabled", "disabled", "disabled"}))
        << "for the rest of the day every day is locked";
    NextDay(p);
    EXPECT_EQ(Days(p)[0], "active");
}

TEST_F(Daily, FreeCrystalsEveryFourHoursForAnAd) {
    // Starts at 9:00 so that the four hours end at 13:00: the click at 12:59 is refused and the
    // plate is active again one second past the hour.
    eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 9, 9, 0, 0));
    PopUpDailyRewards& p = Open();
    EXPECT_EQ(p.questAdsCrystals->state, "active");
    ASSERT_TRUE(Tap(&p.questAdsCrystals->gameObject()));
    EXPECT_EQ(p.nowShowingAds, "QuestAdsCrystals");
    EXPECT_EQ(Logged("ads_show", "place", "quest_crystals"), 1);
    Run(0.1);
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    EXPECT_EQ(PlayerStats::GetCrystals(), 10);
    EXPECT_EQ(p.questAdsCrystals->state, "completed");
    EXPECT_EQ(p.nowShowingAds, "");
    eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 9, 12, 59, 0));
    p.QuestAdsCrystalsClick();
    EXPECT_EQ(LastMessage(), "Will Be Available Soon");
    eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 9, 13, 0, 1));
    p.SetUpPlates();
    EXPECT_EQ(p.questAdsCrystals->state, "active");
}

TEST_F(Daily, ThePlatesThatPlayAnAdCarryTheAdMark) {
    PopUpDailyRewards& p = Open();
    auto mark = [](DailyRewardItem& plate, const char* path) {
        eng::Transform* m = plate.transform().Find(path);
        return m && m->gameObject().activeInHierarchy();
    };
    EXPECT_TRUE(mark(*p.questAdsCrystals, "plateGetIt/claimAdMark")) << "Claim plays an ad";
    EXPECT_TRUE(mark(*p.questAdsChest, "plateQuestOrFree/captionAdMark")) << "Watch plays an ad";
    EXPECT_FALSE(mark(*p.questKillZombies, "plateGetIt/claimAdMark"));
    EXPECT_FALSE(mark(*p.questKillZombies, "plateQuestOrFree/captionAdMark"));
    // An ad watched elsewhere does not count for the ad quest, as its explanation says.
    ASSERT_TRUE(GameAdsManager::Instance->ShowRewarded());
    Run(0.1);
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, 0);
}

TEST_F(Daily, AnAdClosedEarlyPaysNothingLaterOn) {
    PopUpDailyRewards& p = Open();
    p.QuestAdsCrystalsClick();
    Run(0.1);
    ASSERT_TRUE(ads().CloseShownEarly());
    Run(0.1);
    // If the name stayed set after an early close, the next ad finished for another screen could
    // pay the crystals.
    EXPECT_EQ(p.nowShowingAds, "");
    // Another screen's ad, watched to the end.
    Run(1);
    ASSERT_TRUE(GameAdsManager::Instance->ShowRewarded());
    Run(0.1);
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    EXPECT_EQ(p.questAdsCrystals->state, "active");
}

TEST_F(Daily, TheKillQuestClaimsItsGoldOnceADay) {
    PopUpDailyRewards& p = Open();
    EXPECT_EQ(p.questKillZombies->state, "inProgress");
    p.QuestKill100ZombiesClick();
    EXPECT_EQ(LastMessage(), "Kill 100 Zombies To Get Reward");
    // Twenty kills over the goal: the text stops at 100/100, and the claim sets the counter to 0
    // without carrying the 20 over.
    for (int i = 0; i < 120; ++i) DailyRewards::MonsterKilled();
    p.SetUpPlates();
    EXPECT_EQ(p.questKillZombies->state, "active");
    EXPECT_EQ(p.questKillZombies->progressText->text, "100/100");
    const int gold = PlayerStats::GetGold();
    p.QuestKill100ZombiesClick();
    EXPECT_EQ(PlayerStats::GetGold(), gold + PlayerStats::GetGoldBasedOnLvlCoeff());
    EXPECT_EQ(DailyRewards::zombiesKilled, 0);
    EXPECT_EQ(p.questKillZombies->state, "completed");
    p.QuestKill100ZombiesClick();
    EXPECT_EQ(LastMessage(), "Will Be Available Tomorrow");
}

TEST_F(Daily, FiveWatchedAdsOpenAChest) {
    PopUpDailyRewards& p = Open();
    for (int watched = 1; watched <= 5; ++watched) {
        EXPECT_FALSE(p.questAdsChest->plateGetIt->activeSelf()) << "the plate invites to watch";
        p.QuestWatch5AdsClick();
        EXPECT_EQ(p.nowShowingAds, "QuestWatch5Ads");
        Run(0.1);
        ASSERT_TRUE(ads().FinishShown());
        Run(1.5);
        EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, watched);
        EXPECT_EQ(p.questAdsChest->progressText->text, std::to_string(watched) + "/5");
    }
    EXPECT_TRUE(p.questAdsChest->plateGetIt->activeSelf());
    // The same handler serves both steps: with five ads counted, the sixth click opens the chest
    // instead of starting an ad.
    p.QuestWatch5AdsClick();
    OpenCase* chest = Find<OpenCase>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->itemList.front()->grade, "green");
    EXPECT_EQ(p.questAdsChest->state, "completed");
    EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, 0);
    EXPECT_EQ(Logged("daily_rewards", "quest", "5_ads_quest"), 1);
}

}  // namespace

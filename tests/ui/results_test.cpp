// The level results: which buttons each way of ending a level offers, what the popup shows, and the
// gold doubled at most once whichever of premium, the ad or premium bought on the popup comes first.
#include <set>

#include "ScreensFixture.h"
#include "ui/battle/PopUpGameResults.h"

namespace {

// Ends levels through the director and checks the results popup that follows: its buttons, its
// texts and the player's gold. Each test loads a level, puts the player's state and the director's
// static results in place, then opens the popup through Show, because the popup takes its numbers
// from those values. Taps and finished ads then drive it further, and the checks read the gold
// balance, the popup's own fields and the scene the engine ends up in. Shown probes just the names
// in this list, so a button missing from it would go unnoticed even while visible.
const char* const kButtons[] = {"no2xRewardButton", "get2xAdsRewardsButton",
                                "goMainMenuButton", "getPremiumButton",
                                "skipAdsLvlBtn",    "skipFreeLvlBtn",
                                "backToMenuBtn",    "restartLvlBtn",
                                "nextLvlBtn",       "restartLvlAdventuresAdsBtn",
                                "startTutorialBtn"};

class Results : public ScreensFixture {
protected:
    /// Ends the started level (won or lost) and waits for the results and their late doubling offer.
    PopUpGameResults& Show(bool won) {
        // The flag has to be set before the popup is asked for, since it decides between the won
        // and the lost form.
        director().levelFinished = won;
        director().ShowGameResultsPopup();
        Run(2.6);
        PopUpGameResults* r = Find<PopUpGameResults>();
        EXPECT_NE(r, nullptr);
        return *r;
    }
    std::set<std::string> Shown() {
        std::set<std::string> out;
        for (const char* b : kButtons)
            if (Visible(std::string("PopUpGameResults/") + b)) out.insert(b);
        return out;
    }
    std::string Text(const std::string& widget) { return TextOf(widget); }
};

TEST_F(Results, EachEndOfALevelOffersItsOwnButtons) {
    struct Case {
        const char* name;
        const char* level;
        bool adventures;
        bool won;
        bool premium;
        int progress;  // 0: a player past the tutorial
        std::set<std::string> shown;
        // A null question means the text is not checked, as in the crafting tutorial case.
        const char* question;
    } cases[] = {
        {"won",
         "c1_7",
         false,
         true,
         false,
         0,
         {"get2xAdsRewardsButton", "no2xRewardButton", "getPremiumButton", "backToMenuBtn"},
         "Double your gold?"},
        {"won with premium",
         "c1_7",
         false,
         true,
         true,
         0,
         {"nextLvlBtn", "backToMenuBtn"},
         "Let's Continue Battle!"},
        {"won the chapter's last level with premium",
         "c1_30",
         false,
         true,
         true,
         0,
         {"goMainMenuButton"},
         "Chapter Finished!"},
        {"lost",
         "c1_7",
         false,
         false,
         false,
         0,
         {"restartLvlBtn", "skipAdsLvlBtn", "getPremiumButton", "backToMenuBtn"},
         "Let's Continue Battle!"},
        {"lost with premium",
         "c1_7",
         false,
         false,
         true,
         0,
         {"restartLvlBtn", "skipFreeLvlBtn", "backToMenuBtn"},
         "Let's Continue Battle!"},
        {"lost in adventures",
         "c1_7",
         true,
         false,
         false,
         0,
         {"restartLvlAdventuresAdsBtn", "get2xAdsRewardsButton", "getPremiumButton", "backToMenuBtn"},
         "Let's Continue Battle!"},
        {"lost in adventures with premium",
         "c1_7",
         true,
         false,
         true,
         0,
         {"restartLvlBtn", "backToMenuBtn"},
         "Let's Continue Battle!"},
        {"won the level before the crafting tutorial",
         "c1_3",
         false,
         true,
         false,
         103,
         {"startTutorialBtn"},
         nullptr},
        {"won as a new player",
         "c1_2",
         false,
         true,
         false,
         102,
         {"get2xAdsRewardsButton", "no2xRewardButton", "getPremiumButton"},
         "Double your gold?"},
    };
    for (const Case& c : cases) {
        // Player state is static, so it is wiped for each case; otherwise premium bought in one
        // case would still be owned in the next.
        PlayerStats::ResetState();
        PlayerStats::health = 200;
        if (c.progress) {
            PlayerStats::isTutorialFinished = false;
            // Progress is coded as the chapter times 100 plus the level: 103 gives 103 - 100 = 3,
            // so "c1_3" is the furthest level reached.
            PlayerStats::SetMaxChapter("c1_" + std::to_string(c.progress - 100));
        } else {
            PlayerStats::isTutorialFinished = true;
        }
        // Premium has to be owned before the popup opens here; buying it while the popup is up is
        // a different path with its own test below.
        if (c.premium) PlayerStats::PurchasePremium("test");
        SceneDirector::ResetStatic();
        Load(c.level);
        if (c.adventures) SceneDirector::playMode = "adventures";
        Show(c.won);
        // The sets are compared whole, so an extra listed button fails the case just as a missing
        // one does. The case name tells which row failed.
        EXPECT_EQ(Shown(), c.shown) << c.name;
        if (c.question) {
            EXPECT_EQ(Text("doYouWant2xRewards"), c.question) << c.name;
        }
        EXPECT_EQ(Visible("PopUpGameResults/lvlCompletedText"), c.won) << c.name;
        EXPECT_EQ(Visible("PopUpGameResults/lvlFailedText"), !c.won) << c.name;
        // The mode is static too and would outlast the loop, so adventures is not left behind for
        // whatever runs next.
        SceneDirector::playMode = "campaign";
    }
}

TEST_F(Results, TheDirectorFillsThePopup) {
    Load("c1_7");
    SceneDirector::goldReceived = 123456;
    SceneDirector::partsReceived = 3;
    SceneDirector::itemsReceived = 2;
    PopUpGameResults& r = Show(true);
    EXPECT_EQ(r.chapterNum, 1);
    EXPECT_EQ(r.completedLevels, 7);
    EXPECT_EQ(r.totalLevels, 30);
    EXPECT_FALSE(r.chapterFinished);
    EXPECT_EQ(r.mode, "campaign");
    // The label reads 2/5 although the fields hold 7 and 30, so it is not those two numbers
    // printed as they are.
    EXPECT_EQ(Text("completedLevelsText"), "2/5");
    // Large amounts are shortened to thousands, 123456 to 123k, while the 400 and 240 of the later
    // tests appear in full.
    EXPECT_EQ(Text("receivedGoldText"), "123k");
    EXPECT_EQ(Text("totalCraftPartsReceived"), "3");
    EXPECT_EQ(Text("totalItemsReceived"), "2");

    SceneDirector::ResetStatic();
    SceneDirector::playMode = "adventures";
    SceneDirector::currentAdventuresLvlDifficult = 3;
    // In adventures the numbers come from these two values and not from the scene name c1_30.
    // Progress 6 plus the level just won gives 7 completed, difficulty 3 is shown as chapter 3,
    // and the title announces the one after it, 3 + 1 = 4.
    SceneDirector::currentAdventuresLvlProgress = 6;
    Load("c1_30");
    PopUpGameResults& a = Show(true);
    EXPECT_EQ(a.chapterNum, 3);
    EXPECT_EQ(a.completedLevels, 7);
    EXPECT_EQ(a.totalLevels, Config::adventuresTotalLevelsWithBoss);
    EXPECT_EQ(Text("title"), "Level 4 opened");
    EXPECT_EQ(Text("chapterText"), "Level");
}

// The popup adds just the extra share to the balance: 1000 + 200 = 1200, while the amount it
// displays becomes 200 + 200 = 400.
TEST_F(Results, PremiumDoublesAWonLevelsGoldOnce) {
    PlayerStats::PurchasePremium("test");
    Load("c1_7");
    PlayerStats::SetGold(1000);
    SceneDirector::goldReceived = 200;
    PopUpGameResults& r = Show(true);
    EXPECT_EQ(PlayerStats::GetGold(), 1200);
    EXPECT_EQ(r.receivedGold, 400);
    EXPECT_EQ(Text("receivedGoldText"), "400");
    EXPECT_EQ(Text("getMoreGoldWithPremText"), "Includes 200 extra gold");
    EXPECT_EQ(Text("bottomGetPremiumText"), "Extra Premium gold applied");
    // A doubling ad watched afterwards grants nothing more.
    director().nowShowingAds = "DoubleGold";
    // With premium the popup offers no ad button, so the end of a doubling ad is staged by hand:
    // the pending ad's name, the popup it belongs to, then the closing call.
    director().currentPopUpGameResults = &r;
    director().onNonSkippableVideoClosed(true);
    EXPECT_EQ(PlayerStats::GetGold(), 1200);
    EXPECT_EQ(r.receivedGold, 400);

    // This clears the director's results but not the player's state, so premium is still owned and
    // the balance is still 1200 when the level is lost.
    SceneDirector::ResetStatic();
    Load("c1_7");
    SceneDirector::goldReceived = 200;
    Show(false);
    EXPECT_EQ(PlayerStats::GetGold(), 1200) << "a lost level doubles nothing";
}

TEST_F(Results, TheDoublingAdDoublesOnce) {
    Load("c1_7");
    PlayerStats::SetGold(0);
    SceneDirector::goldReceived = 120;
    PopUpGameResults& r = Show(true);
    EXPECT_EQ(Text("receivedGoldText"), "120");
    ASSERT_TRUE(Tap("PopUpGameResults/get2xAdsRewardsButton"));
    EXPECT_EQ(director().nowShowingAds, "DoubleGold");
    ASSERT_TRUE(ads().FinishShown());
    // The reward is looked for a moment after the ad ends, so the engine gets a few frames to
    // deliver it.
    Run(0.1);
    EXPECT_EQ(PlayerStats::GetGold(), 120);
    EXPECT_EQ(r.receivedGold, 240);
    EXPECT_EQ(Text("receivedGoldText"), "240");
    EXPECT_EQ(Text("getMoreGoldWithPremText"), "Includes 120 extra gold");
    EXPECT_EQ(Text("bottomGetPremiumText"), "Extra gold applied");
    // Once the gold is doubled, both answers to the offer and the premium button give way to the
    // next level button.
    EXPECT_EQ(Shown(), (std::set<std::string>{"nextLvlBtn", "backToMenuBtn"}));
    // Premium bought afterwards does not double again.
    PlayerStats::PurchasePremium("test");
    EXPECT_EQ(PlayerStats::GetGold(), 120);
    EXPECT_EQ(r.receivedGold, 240);
}

// No time is run between the purchase and the checks, so the open popup has to react within the
// purchase call itself: 120 goes to the balance and the shown amount rises to 240.
TEST_F(Results, PremiumBoughtOnThePopupDoublesOnce) {
    Load("c1_7");
    PlayerStats::SetGold(0);
    SceneDirector::goldReceived = 120;
    PopUpGameResults& r = Show(true);
    PlayerStats::PurchasePremium("test");
    EXPECT_EQ(PlayerStats::GetGold(), 120);
    EXPECT_EQ(r.receivedGold, 240);
    EXPECT_FALSE(Visible("PopUpGameResults/get2xAdsRewardsButton"));
    PlayerStats::PurchasePremium("again");
    EXPECT_EQ(PlayerStats::GetGold(), 120);
    EXPECT_EQ(r.receivedGold, 240);
}

TEST_F(Results, DecliningTheDoublingOnAChaptersLastLevelLeavesOnlyTheMenu) {
    Load("c1_30");
    Show(true);
    ASSERT_TRUE(Tap("PopUpGameResults/no2xRewardButton"));
    // The texts are compared exactly: this one ends in three exclamation marks, while the popup
    // opened with premium shows one.
    EXPECT_EQ(Text("doYouWant2xRewards"), "Chapter Finished!!!");
    EXPECT_EQ(Shown(), (std::set<std::string>{"goMainMenuButton", "getPremiumButton"}));
    ASSERT_TRUE(Tap("PopUpGameResults/goMainMenuButton"));
    Run(0.5);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(Results, DecliningTheDoublingGoesOnToTheNextLevel) {
    // The next level must be known to the engine before the popup can move on to it.
    Register("c1_8");
    Load("c1_7");
    Show(true);
    ASSERT_TRUE(Tap("PopUpGameResults/no2xRewardButton"));
    Run(0.5);
    EXPECT_EQ(engine.activeSceneName(), "c1_8");
}

TEST_F(Results, TheMenuButtonPressedTwiceChangesTheSceneOnce) {
    Load("c1_7");
    PopUpGameResults& r = Show(false);
    // The clock is stopped first to show that the button itself sets the time scale back to 1, at
    // once and not with the scene change.
    eng::Time::setTimeScale(0);
    r.EndClick();
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    // No frame runs between the two presses, so the second one arrives while the first scene
    // change is still pending.
    r.EndClick();
    Run(0.5);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(Results, ALostCampaignLevelIsSkippedForAnAd) {
    Register("c1_8");
    Load("c1_7");
    // Progress starts one level behind, at 106. Watching the ad counts the lost level as passed,
    // which makes it 107, and opens the next one.
    PlayerStats::SetMaxChapter("c1_6");
    Show(false);
    ASSERT_TRUE(Tap("PopUpGameResults/skipAdsLvlBtn"));
    EXPECT_EQ(director().nowShowingAds, "SkipLvl");
    ASSERT_TRUE(ads().FinishShown());
    Run(0.2);
    EXPECT_EQ(PlayerStats::GetMaxChapter(), 107);
    EXPECT_EQ(engine.activeSceneName(), "c1_8");
}

}  // namespace

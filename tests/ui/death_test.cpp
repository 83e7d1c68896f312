// The hero's death: one popup per death, the revival paid three ways, the countdown's decline, lives,
// and the record that lets an interrupted campaign level be resumed.
#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/GetGemsPopup.h"

namespace {

// Loads small levels from ScreensFixture, kills the hero or reports the death to the director, and
// follows one chain: a delay, the PopupYouDied, then a paid revival or, on a decline, a timeout or
// with no life left, the PopUpGameResults. The way to pay comes from premium and
// Config::reviveForCrystals, and the lives are in the static SceneDirector::livesLeft. Config
// values are set before the hero dies, and loops over several cases call ResetStatic before the
// next Load, since these statics outlive a level. The resume record is four PlayerPrefsSafe keys,
// written on an application pause and removed when the level is lost.
class Death : public ScreensFixture {
protected:
    /// Kills the hero in a started level and runs until the death popup has opened.
    PopupYouDied& Die() {
        // The hit far exceeds the fixture's 200 health; the 1.6 s that follow outlast the 1.5 s
        // between death and popup.
        hero().hit(10000, "bullet");
        Run(1.6);
        PopupYouDied* p = Find<PopupYouDied>();
        EXPECT_NE(p, nullptr);
        Run(0.5);  // the opening animation
        return *p;
    }
    int Key(int i) { return PlayerPrefsSafe::GetInt(kKeys[i], -1); }
};

TEST_F(Death, TwoLethalHitsInARowOpenOnePopup) {
    Load("c1_3");
    director().PlayerDead(1.5f);
    Run(1.0);
    director().PlayerDead(1.5f);  // the second hit lands while the first death's delay runs
    // Runs to 3.5 s in all: had both calls kept their delay, popups would come at 1.5 s and 2.5 s,
    // and both would be counted below.
    Run(2.5);
    EXPECT_EQ(engine.scene().FindObjectsOfType<PopupYouDied>().size(), 1u);
    EXPECT_TRUE(director().deadPopupActive);
}

TEST_F(Death, WithNoLifeLeftTheResultsFollowAndTheResumeRecordGoes) {
    Load("c1_3");
    // The keys are filled first, so that their absence at the end shows a deletion.
    for (const char* k : kKeys) PlayerPrefsSafe::SetInt(k, 5);
    SceneDirector::livesLeft = 0;
    hero().hit(10000, "bullet");
    Run(1.4);
    // Brackets the 1.5 s delay: nothing at 1.4 s, the results at 1.6 s.
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
    Run(0.2);
    EXPECT_EQ(Find<PopupYouDied>(), nullptr);
    PopUpGameResults* r = Find<PopUpGameResults>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isLevelCompleted);
    for (const char* k : kKeys) EXPECT_FALSE(PlayerPrefsSafe::HasKey(k)) << k;
}

TEST_F(Death, TheRevivalButtonFollowsHowItIsPaid) {
    struct Case {
        bool premium;
        int reviveForCrystals;
        const char* shown;
    } cases[] = {{false, 1, "yesCrystalButton"}, {false, 0, "yesAdsButton"}, {true, 1, "yesFreeButton"}};
    for (const Case& c : cases) {
        SceneDirector::ResetStatic();
        if (c.premium) PlayerStats::PurchasePremium("test");
        Config::reviveForCrystals = c.reviveForCrystals;
        Load("c1_3");
        PopupYouDied& p = Die();
        for (const char* b : {"yesCrystalButton", "yesAdsButton", "yesFreeButton"})
            EXPECT_EQ(Visible(std::string("PopupYouDied/") + b), std::string(b) == c.shown)
                << c.shown << " " << b;
        EXPECT_EQ(Visible("PopupYouDied/getPremiumButton"), !c.premium);
        EXPECT_EQ(Visible("PopupYouDied/premiumIsActiveText"), c.premium);
        // Checked in all three cases, so the price is filled in even while its button is hidden.
        EXPECT_EQ(TextOf("PopupYouDied/yesCrystalButton/crystalsCostText"), "25");
        // Premium is looked at first: its case also has reviveForCrystals at 1 and still expects
        // free.
        EXPECT_EQ(p.yesMode, c.premium ? "free" : c.reviveForCrystals == 1 ? "crystals" : "ads");
        PlayerStats::DeactivatePremium();
    }
}

TEST_F(Death, ARevivalForExactlyTheCrystalPrice) {
    Load("c1_3");
    PlayerStats::SetCrystals(Config::reviveCrystalsCost);
    Die();
    ASSERT_TRUE(Tap("PopupYouDied/yesCrystalButton"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    // The price is gone at the tap, but the hero stands up 1.5 s later: still dead at 1.4 s, alive
    // at 1.6 s.
    Run(1.4);
    EXPECT_FALSE(hero().isAlive());
    Run(0.2);
    EXPECT_TRUE(hero().isAlive());
    EXPECT_EQ(hero().health, hero().maxHealth);
    EXPECT_EQ(SceneDirector::livesLeft, 0);
    EXPECT_FALSE(director().deadPopupActive);
    EXPECT_EQ(Find<PopupYouDied>(), nullptr);
    EXPECT_FALSE(director().currentBlack) << "the dark background goes with the popup";
    EXPECT_TRUE(hero().canMove);
}

TEST_F(Death, TooFewCrystalsOpenTheCrystalPacksAndStopTheDecline) {
    Load("c1_3");
    PlayerStats::SetCrystals(Config::reviveCrystalsCost - 1);
    Die();
    ASSERT_TRUE(Tap("PopupYouDied/yesCrystalButton"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 24);
    EXPECT_NE(Find<GetGemsPopup>(), nullptr);
    // Longer than the 10 s countdown and its 0.3 s closing, so a decline that was still running
    // would have replaced the popup by the results.
    Run(12);
    EXPECT_NE(Find<PopupYouDied>(), nullptr);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
}

TEST_F(Death, PremiumBoughtWhileThePopupIsOpenMakesTheRevivalFree) {
    Load("c1_3");
    PlayerStats::SetCrystals(0);
    PopupYouDied& p = Die();
    ASSERT_TRUE(Visible("PopupYouDied/yesCrystalButton"));
    PlayerStats::PurchasePremium("test");
    // No frame runs between the purchase and these checks, so the open popup must switch its
    // buttons within the purchase call.
    EXPECT_EQ(p.yesMode, "free");
    EXPECT_TRUE(Visible("PopupYouDied/yesFreeButton"));
    EXPECT_FALSE(Visible("PopupYouDied/yesCrystalButton"));
    EXPECT_FALSE(Visible("PopupYouDied/getPremiumButton"));
    ASSERT_TRUE(Tap("PopupYouDied/yesFreeButton"));
    Run(1.6);
    EXPECT_TRUE(hero().isAlive());
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
}

TEST_F(Death, UntouchedThePopupDeclinesTenSecondsAfterOpeningWhateverTheTimerSays) {
    for (float dieTimer : {10.f, 5.f, 20.f}) {
        SceneDirector::ResetStatic();
        Config::dieTimer = dieTimer;
        Load("c1_3");
        hero().hit(10000, "bullet");
        PopupYouDied* p = nullptr;
        // The condition also stores the popup in p, and waits for lastSecond so that the countdown
        // has begun and its text and startTime can be read.
        ASSERT_TRUE(engine.RunUntil([&] { return (p = Find<PopupYouDied>()) && p->lastSecond > 0; }, 3));
        const float opened = p->startTime;
        EXPECT_EQ(TextOf("PopupYouDied/secondsToEndText"), std::to_string(static_cast<int>(dieTimer)));
        ASSERT_TRUE(engine.RunUntil([&] { return Find<PopUpGameResults>() != nullptr; }, 15));
        // The fill takes 10 s, then the popup shrinks for 0.3 s before the results.
        EXPECT_NEAR(eng::Time::time() - opened, 10.3, 0.05) << dieTimer;
        EXPECT_EQ(Find<PopupYouDied>(), nullptr) << dieTimer;
        EXPECT_FALSE(Find<PopUpGameResults>()->isLevelCompleted);
    }
}

TEST_F(Death, TheResultsAfterTheCountdownIgnoreAStrayPressForAMoment) {
    Load("c1_3");
    hero().hit(10000, "bullet");
    ASSERT_TRUE(engine.RunUntil([&] { return Find<PopUpGameResults>() != nullptr; }, 15));
    PopUpGameResults& r = *Find<PopUpGameResults>();
    Run(0.6);  // opened, but not long enough
    EXPECT_FALSE(Tap("PopUpGameResults/restartLvlBtn"));
    EXPECT_EQ(engine.activeSceneName(), "c1_3");
    auto* menu = r.backToMenuBtn->GetComponent<eng::Button>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->firstFocus) << "the keys start on the way to the menu, not on a restart";
    Run(1.0);
    EXPECT_TRUE(Tap("PopUpGameResults/restartLvlBtn"));
}

TEST_F(Death, TheCountdownNumberCountsTheDieTimer) {
    Config::dieTimer = 5;
    Load("c1_3");
    hero().hit(10000, "bullet");
    PopupYouDied* p = nullptr;
    ASSERT_TRUE(engine.RunUntil([&] { return (p = Find<PopupYouDied>()) && p->lastSecond > 0; }, 3));
    std::vector<std::string> shown{TextOf("PopupYouDied/secondsToEndText")};
    for (int i = 0; i < 7; ++i) {
        Run(1.0);
        if (shown.back() != TextOf("PopupYouDied/secondsToEndText"))
            shown.push_back(TextOf("PopupYouDied/secondsToEndText"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
}

TEST_F(Death, AnAdRevival) {
    Config::reviveForCrystals = 0;
    Load("c1_3");
    Die();
    // Three tries follow: an ad that isn't ready, one that fails to show and one that is watched;
    // the first two must leave nowShowingAds empty and the popup open for the next.
    ads().ForceNotReady();
    ASSERT_TRUE(Tap("PopupYouDied/yesAdsButton"));
    EXPECT_EQ(Messages().back(), "The ad isn\u2019t ready, please wait a little");
    EXPECT_EQ(director().nowShowingAds, "");
    ads().ForceReady();
    Run(0.1);
    ads().FailNextShow();
    ASSERT_TRUE(Tap("PopupYouDied/yesAdsButton"));
    Run(0.1);
    EXPECT_EQ(Messages().back(), "Video Show Failed");
    EXPECT_EQ(director().nowShowingAds, "");
    EXPECT_NE(Find<PopupYouDied>(), nullptr);
    Run(0.5);
    ASSERT_TRUE(Tap("PopupYouDied/yesAdsButton"));
    EXPECT_EQ(director().nowShowingAds, "Resurrect");
    // Two of the three taps reached a show; the one without a ready ad logs nothing.
    EXPECT_EQ(Logged("ads_show"), 2);  // the failed show counts too
    ASSERT_TRUE(ads().FinishShown());
    Run(1.6);
    EXPECT_TRUE(hero().isAlive());
    EXPECT_EQ(SceneDirector::livesLeft, 0);
}

TEST_F(Death, AfterARevivalInAdventuresTheBonusTimerRunsAgain) {
    SceneDirector::PlayAdventures(1);
    const std::string first = SceneDirector::currentAdventuresLvlsList.at(0).name;
    Load(first);
    // One life is left, so the death opens the revival popup and not the results.
    SceneDirector::livesLeft = 1;
    PlayerStats::SetCrystals(100);
    Die();
    EXPECT_FALSE(director().adventureTimerActive);
    ASSERT_TRUE(Tap("PopupYouDied/yesCrystalButton"));
    Run(1.6);
    EXPECT_TRUE(director().adventureTimerActive);
}

TEST_F(Death, ThePauseOfTheApplicationRecordsTheUnfinishedCampaignLevel) {
    struct Case {
        const char* name;
        const char* level;
        bool won;
        bool heroDead;
        bool adventures;
        bool written;
    } cases[] = {
        {"a campaign level", "c2_7", false, false, false, true},
        {"a won last level", "c1_30", true, false, false, false},
        {"a won level 29", "c1_29", true, false, false, true},
        {"the hero dead", "c2_7", false, true, false, false},
        {"adventures", "c2_7", false, false, true, false},
    };
    for (const Case& c : cases) {
        // A case that writes the record would otherwise leave it for a later one that expects no
        // keys.
        for (const char* k : kKeys) PlayerPrefsSafe::DeleteKey(k);
        SceneDirector::ResetStatic();
        Load(c.level);
        if (c.adventures) SceneDirector::playMode = "adventures";
        SceneDirector::livesLeft = 1;
        // Stored as a whole number with the fraction cut: 133.7 becomes 133.
        hero().health = 133.7f;
        if (c.heroDead) hero().health = 0;
        if (c.won) director().levelFinished = true;
        engine.ApplicationPause(true);
        if (!c.written) {
            for (const char* k : kKeys) EXPECT_FALSE(PlayerPrefsSafe::HasKey(k)) << c.name << " " << k;
            continue;
        }
        const int level = c.level == std::string("c2_7") ? 7 : 29;
        // Takes the chapter from the one digit after the c: c2_7 gives '2' - '0' = 2.
        EXPECT_EQ(Key(0), c.level[1] - '0') << c.name;
        EXPECT_EQ(Key(1), level) << c.name;
        EXPECT_EQ(Key(2), 1) << c.name;
        EXPECT_EQ(Key(3), 133) << c.name;
        SceneDirector::playMode = "campaign";
    }
}

TEST_F(Death, DecliningTheRevivalEndsTheLevelAsLostAndDropsTheRecord) {
    Load("c2_7");
    // Writes the record while the hero is alive, so its removal by the decline can be seen.
    engine.ApplicationPause(true);
    ASSERT_TRUE(PlayerPrefsSafe::HasKey(kKeys[0]));
    Die();
    ASSERT_TRUE(Tap("PopupYouDied/noButton"));
    EXPECT_FALSE(Tap("PopupYouDied/noButton")) << "the popup no longer reacts while it closes";
    // Covers the popup's 0.3 s closing; the single results popup proves that the second tap added
    // nothing.
    Run(0.4);
    EXPECT_EQ(engine.scene().FindObjectsOfType<PopUpGameResults>().size(), 1u);
    for (const char* k : kKeys) EXPECT_FALSE(PlayerPrefsSafe::HasKey(k)) << k;
    engine.ApplicationPause(true);
    EXPECT_FALSE(PlayerPrefsSafe::HasKey(kKeys[0])) << "a lost level is not resumable";
}

}  // namespace

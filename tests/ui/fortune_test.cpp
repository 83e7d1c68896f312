// The fortune wheel: coin amounts, the bands of the draw, the highlight run and its slow-down, the winner
// drawn before the run, the two stages and the prizes they pay.
#include <cmath>

#include "ScreensFixture.h"
#include "data/LevelStats.h"
#include "ui/battle/LuckyWheelItemScript.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"

namespace {

// These tests play the fortune wheel through a loaded level. Open starts it from the scene
// director, a spin draws the winner before the highlight moves, and when the first wheel closes a
// second one opens that carries the first prize along. Payment comes only when the stages are over
// and is read back from PlayerStats. That state is static, so the tests zero it or take a baseline
// before they measure. A wheel must have closed before Find is asked for the next one.
class Fortune : public ScreensFixture {
protected:
    /// Opens the wheel in a started campaign level and waits for its opening animation.
    PopUpFortune& Open(const std::string& level = "c1_4") {
        Load(level);
        director().levelFinished = true;
        director().StartFortuneWheel();
        Run(0.6);
        PopUpFortune* f = Find<PopUpFortune>();
        EXPECT_NE(f, nullptr);
        // The check above is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        return *f;
    }
    /// Runs until the wheel in hand is gone (its stage is over).
    void RunUntilClosed(PopUpFortune* f) {
        // The Ref turns false when the popup is destroyed, so the condition can be polled without
        // touching a dead object. The ASSERT leaves only this helper; the calling test goes on.
        eng::Ref<PopUpFortune> ref(f);
        ASSERT_TRUE(engine.RunUntil([&] { return !ref; }, 10));
    }
    // A grade without a stack counts as 0, so differences also work when a prize creates the
    // stack.
    int Parts(const std::string& grade) {
        ItemPtr s = PlayerStats::FindPartsStack(grade);
        return s ? s->stack : 0;
    }
};

TEST_F(Fortune, CoinPrizesFollowTheLevelsGold) {
    int small = 0, mid = 0, big = 0;
    // The three amounts come back through the reference arguments. 157 gold gives 80, 130 and 290,
    // all of them round tens.
    PopUpFortune::CoinCounts(157, small, mid, big);
    EXPECT_EQ(small, 80);
    EXPECT_EQ(mid, 130);
    EXPECT_EQ(big, 290);
}

TEST_F(Fortune, TheDrawWinsTheSectorWhoseBandHoldsIt) {
    PopUpFortune& f = Open();
    struct Case {
        float r;
        const char* type;
        float bandMax;
    } cases[] = {{0.01f, "parts-green", 8}, {8.f, "parts-green", 8}, {8.01f, "parts-gray", 18},
                 {28.f, "parts-gray", 28},  {28.5f, "big-coin", 40}, {100.f, "small-coin", 100}};
    for (const Case& c : cases) {
        LuckyWheelItemPtr w = f.WinnerFor(c.r);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->type, c.type) << c.r;
        EXPECT_EQ(w->chanceMax, c.bandMax) << c.r;
    }
    // The loot list is shuffled, so the fallback is compared with front() and not with a fixed
    // type.
    EXPECT_EQ(f.WinnerFor(150.f), f.regularWheelLoot.front()) << "outside every band: the first sector";
}

TEST_F(Fortune, TheTilesShowTheirPrizesInARandomOrder) {
    PopUpFortune& f = Open();
    ASSERT_EQ(f.regularWheelLoot.size(), 9u);
    auto tiles = engine.scene().FindObjectsOfType<LuckyWheelItemScript>();
    // Both sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(tiles.size(), 9u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The link is checked both ways: the tile knows its item, and the item knows its tile. The
        // highlight test reaches the tile through lwScript.
        EXPECT_EQ(tiles[i]->item, f.regularWheelLoot[i]);
        EXPECT_EQ(f.regularWheelLoot[i]->lwScript.Get(), tiles[i]);
    }
    for (const LuckyWheelItemPtr& item : f.regularWheelLoot) {
        if (item->type == "parts-green") {
            // Part counts are random within a range of two, so either value passes.
            EXPECT_TRUE(item->count == 3 || item->count == 4);
        } else if (item->type == "parts-gray") {
            EXPECT_TRUE(item->count == 7 || item->count == 8);
        } else if (item->type == "small-coin") {
            EXPECT_EQ(item->count, f.smallCoinCount);
        }
    }
    // Only types are compared, so two sectors of the same type trading places would not count as a
    // new order.
    std::vector<std::string> order;
    for (const LuckyWheelItemPtr& item : f.regularWheelLoot) order.push_back(item->type);
    const std::vector<std::string> table{"parts-green", "parts-gray", "parts-gray", "big-coin",  "mid-coin",
                                         "mid-coin",    "small-coin", "small-coin", "small-coin"};
    EXPECT_NE(order, table) << "shuffled";
}

TEST_F(Fortune, TheHighlightSlowsDownAndStopsOnTheWinnerDrawnBeforeTheRun) {
    PopUpFortune& f = Open();
    ASSERT_TRUE(Tap("PopUpFortune/goFreeButton"));
    ASSERT_NE(f.winnerItem, nullptr) << "the winner is known before the first step";
    const LuckyWheelItemPtr winner = f.winnerItem;
    // The result of this tap is ignored. What counts is that neither it nor a direct StartFortune
    // draws a new winner or moves the highlight.
    Tap("PopUpFortune/goFreeButton");  // a wheel spins once
    f.StartFortune();
    EXPECT_EQ(f.winnerItem, winner);
    EXPECT_EQ(f.currentStep, 0);

    std::vector<double> at;
    std::vector<LuckyWheelItemPtr> shown;
    int step = 0;
    // Frames of 1 ms place each step to within a frame or so, which is why the gaps below are
    // allowed only 2 ms of error. The 6000 frames cap the loop at 6 seconds should the run never
    // finish.
    const double frame = 1.0 / 1000;
    for (int i = 0; i < 6000 && step < f.countSteps; ++i) {
        engine.Run(frame, frame);
        // A step is recorded in the frame where currentStep changes. The shortest gap is 150
        // frames long, so no step is skipped.
        if (f.currentStep != step) {
            step = f.currentStep;
            at.push_back(eng::Time::time());
            shown.push_back(f.currentStepItem);
        }
    }
    ASSERT_EQ(at.size(), 20u);
    for (size_t k = 1; k < at.size(); ++k) {
        // Twenty steps have 19 gaps, and k is the gap before step k + 1. Fifteen gaps of 0.15 make
        // 2.25 s, and 0.25 + 0.35 + 0.45 + 0.95 add 2 s, which gives the 4.25 s checked below.
        const double expected = k <= 15 ? 0.15 : k == 16 ? 0.25 : k == 17 ? 0.35 : k == 18 ? 0.45 : 0.95;
        EXPECT_NEAR(at[k] - at[k - 1], expected, 2 * frame) << "gap before step " << k + 1;
        EXPECT_NE(shown[k], shown[k - 1]) << "step " << k + 1;
    }
    EXPECT_NEAR(at.back() - at.front(), 4.25, 0.02);
    EXPECT_EQ(shown.back(), winner);
    // Index 18 is step 19. If it already showed the winner, the last step could not move onto it.
    EXPECT_NE(shown[18], winner) << "the step before the last avoids the winner";
    EXPECT_FALSE(f.winnerItem->lwScript->white->activeSelf()) << "the winner stays highlighted";
    EXPECT_FALSE(f.goFreeButton->activeSelf()) << "the spin button shrank away but stayed as a speck";
}

TEST_F(Fortune, DecliningTheSecondWheelPaysOnlyTheFirstPrize) {
    PopUpFortune& first = Open();
    PlayerStats::SetGold(0);
    PlayerStats::SetCrystals(0);
    ASSERT_TRUE(Tap("PopUpFortune/goFreeButton"));
    // The prize is kept in a local because the first wheel no longer exists after RunUntilClosed.
    const LuckyWheelItemPtr prize = first.winnerItem;
    RunUntilClosed(&first);
    Run(0.6);
    PopUpFortune* second = Find<PopUpFortune>();
    ASSERT_NE(second, nullptr);
    // improvedLoot marks the second stage, and freeTryWinnedItem holds the first prize until it is
    // paid.
    EXPECT_TRUE(second->improvedLoot);
    EXPECT_EQ(second->freeTryWinnedItem, prize);
    EXPECT_TRUE(Visible("PopUpFortune/noButton"));
    EXPECT_TRUE(Visible("PopUpFortune/goAdsButton"));
    EXPECT_FALSE(Visible("PopUpFortune/goFreeButton"));
    EXPECT_EQ(PlayerStats::GetGold() + Parts("gray") + Parts("green"), 0) << "nothing is paid before the end";

    ASSERT_TRUE(Tap("PopUpFortune/noButton"));
    RunUntilClosed(second);
    // The first wheel offers only coins and parts, so exactly one of the two sums changes. A
    // parts-gray prize of 7, for example, must leave gold at 0 and parts at 7.
    const bool coins = prize->type.find("coin") != std::string::npos;
    EXPECT_EQ(PlayerStats::GetGold(), coins ? prize->count : 0);
    EXPECT_EQ(Parts("gray") + Parts("green"), coins ? 0 : prize->count);
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    EXPECT_FALSE(director().currentBlack);
    Run(0.7);
    EXPECT_NE(Find<PopUpGameResults>(), nullptr) << "the campaign shows the results after the wheel";
}

TEST_F(Fortune, TheSecondWheelSpinsForAnAdAndBothPrizesArePaid) {
    PopUpFortune& first = Open();
    ASSERT_TRUE(Tap("PopUpFortune/goFreeButton"));
    RunUntilClosed(&first);
    Run(0.6);
    PopUpFortune* second = Find<PopUpFortune>();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Tap("PopUpFortune/goAdsButton"));
    EXPECT_EQ(director().nowShowingAds, "FortuneAddonalLoot");
    // The tap only starts the ad. The winner is drawn after the ad has finished.
    EXPECT_EQ(second->winnerItem, nullptr);
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    ASSERT_NE(second->winnerItem, nullptr);
    EXPECT_TRUE(second->luckStarted);
    // Both prizes are collected while the second wheel still exists. Neither has been paid yet, so
    // zeroing the balances here loses nothing.
    std::vector<LuckyWheelItemPtr> prizes{second->freeTryWinnedItem, second->winnerItem};
    PlayerStats::SetGold(0);
    PlayerStats::SetCrystals(0);
    const int kits = PlayerStats::healKitsCount;
    RunUntilClosed(second);
    int gold = 0, crystals = 0, healKits = 0;
    for (const LuckyWheelItemPtr& p : prizes) {
        if (p->type.find("coin") != std::string::npos) gold += p->count;
        if (p->type.find("crystal") != std::string::npos) crystals += p->count;
        // A heal-kit prize adds 5 kits whatever its count says.
        if (p->type == "heal-kit") healKits += 5;
    }
    EXPECT_EQ(PlayerStats::GetGold(), gold);
    EXPECT_EQ(PlayerStats::GetCrystals(), crystals);
    EXPECT_EQ(PlayerStats::healKitsCount, kits + healKits);
}

TEST_F(Fortune, PremiumBoughtOnTheSecondWheelMakesItsSpinFree) {
    PopUpFortune& first = Open();
    first.StartFortune();
    RunUntilClosed(&first);
    Run(0.6);
    PopUpFortune* second = Find<PopUpFortune>();
    ASSERT_NE(second, nullptr);
    PlayerStats::PurchasePremium("test");
    // No frame runs between the purchase and these checks: the open wheel must switch its buttons
    // at once, and it stays the same popup.
    EXPECT_TRUE(Visible("PopUpFortune/goFreeButton"));
    EXPECT_FALSE(Visible("PopUpFortune/goAdsButton"));
    EXPECT_FALSE(Visible("PopUpFortune/noButton"));
    EXPECT_EQ(TextOf("PopUpFortune/getPremiumText"), "Premium is Active");
    EXPECT_EQ(Find<PopUpFortune>(), second);
    ASSERT_TRUE(Tap("PopUpFortune/goFreeButton"));
    EXPECT_TRUE(second->luckStarted);
}

TEST_F(Fortune, PrizesPayByType) {
    Load("c1_4");
    // The last five columns are the changes expected in each balance. The heal-kit row has count 7
    // but pays 5, and the unknown type pays nothing.
    struct Case {
        const char* type;
        int count;
        int gold, crystals, gray, green, kits;
    } cases[] = {
        {"crystal-mid", 5, 0, 5, 0, 0, 0}, {"parts-gray", 3, 0, 0, 3, 0, 0},
        {"parts-green", 4, 0, 0, 0, 4, 0}, {"heal-kit", 7, 0, 0, 0, 0, 5},
        {"big-coin", 90, 90, 0, 0, 0, 0},  {"mystery", 9, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerStats::SetGold(0);
        PlayerStats::SetCrystals(0);
        // Parts and kits are not reset between cases, so they are measured as differences.
        const int gray = Parts("gray"), green = Parts("green"), kits = PlayerStats::healKitsCount;
        director().GetFortuneReward(LuckyWheelItem{c.type, c.count, 0, 0, {}});
        EXPECT_EQ(PlayerStats::GetGold(), c.gold) << c.type;
        EXPECT_EQ(PlayerStats::GetCrystals(), c.crystals) << c.type;
        EXPECT_EQ(Parts("gray") - gray, c.gray) << c.type;
        EXPECT_EQ(Parts("green") - green, c.green) << c.type;
        EXPECT_EQ(PlayerStats::healKitsCount - kits, c.kits) << c.type;
    }
    // The coin case paid 90 gold, yet the level's own counter must not move.
    EXPECT_EQ(SceneDirector::goldReceived, 0) << "prizes stay out of the level's tallies";
}

TEST_F(Fortune, InAdventuresTheWheelLeadsThroughTheGate) {
    SceneDirector::playMode = "adventures";
    const Level& here = *LevelStats::GetLevelByName("c1", "c1_4");
    const Level& next = *LevelStats::GetLevelByName("c1", "c1_9");
    // Progress 2 points at the third entry, so the step after the wheel leads to the fourth, c1_9,
    // and progress becomes 3. The static adventure state is set before Open loads the level.
    SceneDirector::currentAdventuresLvlsList = {here, here, here, next};
    SceneDirector::currentAdventuresLvlProgress = 2;
    Register("c1_9");
    PopUpFortune& first = Open("c1_4");
    first.StartFortune();
    RunUntilClosed(&first);
    Run(0.6);
    ASSERT_TRUE(Tap("PopUpFortune/noButton"));
    Run(1.5);
    EXPECT_EQ(engine.activeSceneName(), "c1_9");
    EXPECT_EQ(SceneDirector::currentAdventuresLvlProgress, 3);
}

}  // namespace

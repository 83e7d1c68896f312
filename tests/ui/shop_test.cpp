// The shop page (chests, promotions, exchanges, the carousel, the ad chest) and the chest-opening popup.
#include "PagesFixture.h"
#include "battle/SceneDirector.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PromoSlider.h"
#include "ui/menu/ShopBuyCoinsForCrystals.h"
#include "ui/menu/ShopPanel.h"
#include "ui/menu/UIItem.h"

namespace {

// Buys from the mounted shop page, by tapping its buttons or calling its methods, and opens chests
// directly through the menu controller. Open has to come first in the shop tests, because it
// connects the panel to that controller and to the attention mark. A successful chest or promotion
// purchase ends in an OpenCase popup, whose item list tells what was granted; balances, the last
// message, the saved data and the analytics log tell the rest. The Chest tests skip the shop and
// look at the popup itself: the timing and places of its tiles and which buttons it offers.
class Shop : public PagesFixture {
protected:
    ShopPanel& Open() {
        auto& s = *Mount(ShopPanel::MakeTemplate()).GetComponent<ShopPanel>();
        // The controller and the mark are handed over before any time is run, so the panel's first
        // updates already find them.
        s.mc = mmc;
        mark = &engine.scene().CreateObject("ShopMark", &canvas->transform());
        mark->AddComponent<eng::RectTransform>();
        s.bottomMenuShopAttentionIcon = mark;
        Run(0.1);
        return s;
    }
    /// The chest popup that opened last, and what it shows.
    OpenCase* Case() { return Find<OpenCase>(); }
    // Zero stands both for an empty list and for no popup at all; tests that need to tell them
    // apart check Case() as well.
    size_t Shown() { return Case() ? Case()->itemList.size() : 0; }
    void CloseCase() {
        if (OpenCase* c = Case()) c->Close();
        // Gives the closed popup time to go, so that the next Case() finds the newly opened one.
        // Calling this with no popup open does no harm.
        Run(0.05);
    }
    /// A rewarded ad watched on some other menu screen: it raises the same reward event.
    void AnotherScreensAd() {
        // The ad is started through the manager and not through the panel, so the shop's own
        // nowShowingAds is not set. A failed ASSERT here leaves just this helper, not the test
        // that called it.
        ASSERT_TRUE(GameAdsManager::Instance->ShowRewarded());
        Run(0.1);
        ASSERT_TRUE(ads().FinishShown());
        Run(0.1);
    }
    eng::GameObject* mark = nullptr;
};

TEST_F(Shop, TheSuperChestTakesExactlyItsPrice) {
    ShopPanel& s = Open();
    // One crystal short of the price of 100, to pin the border: 99 must buy nothing and 100 must
    // leave exactly 0.
    PlayerStats::SetCrystals(99);
    ASSERT_TRUE(Tap("ShopPanel/shopScroll/shopContent/superChestPlate/superChestBuy"));
    EXPECT_EQ(LastMessage(), "Not Enough Crystals");
    EXPECT_EQ(PlayerStats::GetCrystals(), 99);
    EXPECT_EQ(Case(), nullptr);
    EXPECT_EQ(SavedGold(), -1) << "nothing bought, nothing saved";

    PlayerStats::SetCrystals(100);
    s.BuySuperChest();
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    ASSERT_NE(Case(), nullptr);
    EXPECT_EQ(Case()->type, "superChestBox");
    EXPECT_NE(SavedGold(), -1);
    EXPECT_EQ(Logged("shop_purchase", "type", "super_chest"), 1);
    // The saved copy must already hold the lowered balance, or loading it would give the spent
    // crystals back.
    EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).crystals, 0);
}

TEST_F(Shop, EachChestHoldsWhatItPromises) {
    ShopPanel& s = Open();
    struct Seen {
        // The starting values are reversed on purpose, so the first count added replaces both.
        size_t min = 100, max = 0;
        void Add(size_t n) {
            min = std::min(min, n);
            max = std::max(max, n);
        }
    } super, mega, free;
    for (int i = 0; i < 60; ++i) {
        // Refilled each round, so that running out of crystals cannot stop either of the two paid
        // chests.
        PlayerStats::SetCrystals(1000);
        s.BuySuperChest();
        super.Add(Shown());
        for (const ItemPtr& item : Case()->itemList) EXPECT_NE(item->Type(), "parts");
        CloseCase();
        s.BuyMegaChest();
        mega.Add(Shown());
        EXPECT_EQ(Case()->itemList.back()->Type(), "parts") << "items first, then the parts";
        EXPECT_EQ(Case()->itemList.back()->grade, "purple");
        CloseCase();
        // An empty date makes the free chest available again; without it, the daily limit would
        // refuse every round after the first.
        DailyRewards::shopFreeDailyChestLastOpened = eng::DateTime();
        // Read just before the free chest, so the difference below is that chest's gold alone.
        const int gold = PlayerStats::GetGold();
        s.BuyFreeDailyChest();
        free.Add(Shown());
        EXPECT_EQ(Case()->itemList.back()->Type(), "custom") << "gold last";
        EXPECT_EQ(PlayerStats::GetGold(), gold + PlayerStats::GetGoldBasedOnLvlCoeff());
        CloseCase();
    }
    // The number of items varies, and both ends of the range have to be reached within the sixty
    // rounds, not merely respected.
    EXPECT_EQ(super.min, 3u);
    EXPECT_EQ(super.max, 5u);
    EXPECT_EQ(mega.min, 3u);
    EXPECT_EQ(mega.max, 5u);
    EXPECT_EQ(free.min, 2u);
    EXPECT_EQ(free.max, 3u);
    // The free chest once a day.
    s.BuyFreeDailyChest();
    CloseCase();
    s.BuyFreeDailyChest();
    EXPECT_EQ(Case(), nullptr);
    EXPECT_EQ(LastMessage(), "Will Be Available Tomorrow");
}

TEST_F(Shop, TheDailyChestButtonsAndMarksFollowTheDay) {
    ShopPanel& s = Open();
    EXPECT_TRUE(s.freeDailyChestButtonGet->activeSelf());
    EXPECT_TRUE(s.freeDailyChestInfoRedButton->activeSelf());
    EXPECT_TRUE(mark->activeSelf());
    s.BuyFreeDailyChest();
    EXPECT_FALSE(s.freeDailyChestButtonGet->activeSelf());
    EXPECT_TRUE(s.freeDailyChestButtonUsed->activeSelf());
    EXPECT_FALSE(s.freeDailyChestInfoRedButton->activeSelf());
    EXPECT_TRUE(mark->activeSelf()) << "the chest for an ad is still there";
    mmc->trainingMode = true;
    // Changing the training flag does not redraw anything by itself, so the refresh is called by
    // hand.
    s.UpdateDailyQuestsPlatesUi();
    EXPECT_FALSE(mark->activeSelf()) << "never during the tutorial";
    mmc->trainingMode = false;
    // The next day, with the shop left open, the free chest comes back.
    eng::Clock::Advance(24 * 3600);
    // Nothing calls the refresh here: with the clock moved a day ahead, 61 seconds of running must
    // be enough for the open panel to notice the new day.
    Run(61);
    EXPECT_TRUE(s.freeDailyChestButtonGet->activeSelf());
}

TEST_F(Shop, TheAdChestIsPaidOnlyByTheShopsOwnAd) {
    ShopPanel& s = Open();
    // An ad closed early pays nothing and leaves nothing pending.
    ASSERT_TRUE(Tap("ShopPanel/shopScroll/shopContent/freeDailyAdsChestPlate/freeDailyAdsChestButtonGet"));
    EXPECT_EQ(s.nowShowingAds, "DailyAdsChestAds");
    EXPECT_EQ(Logged("ads_show", "place", "shop_daily_chest"), 1);
    Run(0.1);
    ASSERT_TRUE(ads().CloseShownEarly());
    Run(0.1);
    // The name of the pending ad is how the shop knows a reward is its own. If it survived an
    // early close, the next ad finished on another screen would open this chest.
    EXPECT_EQ(s.nowShowingAds, "");
    EXPECT_EQ(Case(), nullptr);
    // The next ad of another screen does not pay the shop's chest.
    Run(1);
    AnotherScreensAd();
    EXPECT_EQ(Case(), nullptr);
    // The other screen's ad must not use up the day's chest either.
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyAdsChest());

    // The shop's own ad watched to the end opens the chest: a green item, gray and green parts.
    Run(1);
    ASSERT_TRUE(Tap("ShopPanel/shopScroll/shopContent/freeDailyAdsChestPlate/freeDailyAdsChestButtonGet"));
    Run(0.1);
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    ASSERT_NE(Case(), nullptr);
    EXPECT_EQ(Case()->type, "freeDailyAdsBox");
    ASSERT_EQ(Shown(), 3u);
    EXPECT_EQ(Case()->itemList[0]->grade, "green");
    EXPECT_EQ(Case()->itemList[1]->grade, "gray");
    EXPECT_EQ(Case()->itemList[2]->grade, "green");
    EXPECT_FALSE(DailyRewards::CanShopFreeDailyAdsChest());
    EXPECT_EQ(s.nowShowingAds, "");
    EXPECT_NE(SavedGold(), -1);
}

// Two different failures are covered. An ad that is not ready is reported within the call, while a
// show that fails is reported later, so the second half runs some time before looking.
TEST_F(Shop, AnAdThatCannotBeShownSaysSo) {
    ShopPanel& s = Open();
    ads().ForceNotReady();
    s.StartDailyAdsChestAds();
    // The apostrophe is the typographic one; a plain one would not match.
    EXPECT_EQ(LastMessage(), "The ad isn\u2019t ready, please wait a little");
    EXPECT_EQ(s.nowShowingAds, "");
    // Readiness is restored so that the second attempt gets past that check and fails in the show
    // itself.
    ads().ForceReady();
    ads().FailNextShow();
    s.StartDailyAdsChestAds();
    Run(0.1);
    EXPECT_EQ(LastMessage(), "Video Show Failed");
    EXPECT_EQ(s.nowShowingAds, "");
}

TEST_F(Shop, GoldForCrystalsAtTheProgressRate) {
    ShopPanel& s = Open();
    auto offers = engine.scene().FindObjectsOfType<ShopBuyCoinsForCrystals>();
    ASSERT_EQ(offers.size(), 3u);
    ShopBuyCoinsForCrystals& fifty = *offers.front();
    EXPECT_EQ(fifty.crystalsValue, 50);
    // The gold for 50 crystals depends on the player's progress, so the expected amount is asked
    // from PlayerStats and not written as a number.
    EXPECT_EQ(fifty.coinsValText->text, std::to_string(PlayerStats::GetShopCoinsValueByCrystals(50)));
    PlayerStats::SetCrystals(49);
    fifty.BuyCoins();
    EXPECT_EQ(LastMessage(), "Not Enough Crystals");
    PlayerStats::SetCrystals(50);
    const int gold = PlayerStats::GetGold();
    ASSERT_TRUE(Tap(fifty.button.Get()));
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    EXPECT_EQ(PlayerStats::GetGold(), gold + PlayerStats::GetShopCoinsValueByCrystals(50));
    EXPECT_EQ(Logged("shop_purchase", "type", "coins_by_50crystals"), 1);
    EXPECT_EQ(SavedGold(), PlayerStats::GetGold());
    // With analytics unavailable the purchase still works and logs nothing.
    AnalyticsController::Instance->analyticsLoaded = false;
    PlayerStats::SetCrystals(50);
    s.BuyCoins(50, *fifty.button);
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    // Still 1, which is the entry left by the tap above.
    EXPECT_EQ(Logged("shop_purchase", "type", "coins_by_50crystals"), 1);
}

TEST_F(Shop, OffersForMoneyAskFirstOrAreNotAvailable) {
    Open();
    ASSERT_TRUE(Tap("crystalPack2/crystalsBuy2"));
    Run(0.6);
    ASSERT_NE(Find<FreeOfferConfirm>(), nullptr);
    EXPECT_EQ(PlayerStats::GetCrystals(), 0) << "nothing before the answer";
    ASSERT_TRUE(Tap("FreeOfferConfirm/confirmButton"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 500);
    EXPECT_EQ(Logged("shop_purchase", "type", "crystals500"), 1);
    // Leaves time for the confirmation to close before the next offer is tapped.
    Run(0.4);

    ASSERT_TRUE(Tap("promoCard1/promoBuy1"));
    Run(0.6);
    ASSERT_TRUE(Tap("FreeOfferConfirm/confirmButton"));
    ASSERT_NE(Case(), nullptr);
    EXPECT_EQ(Case()->type, "shopPromotionBox");
    ASSERT_EQ(Shown(), 3u);
    EXPECT_EQ(Case()->itemList[0]->grade, "blue");
    EXPECT_EQ(Case()->itemList[1]->stack, 20);
    EXPECT_EQ(Case()->itemList[2]->stack, 150);
    // The third item in the list is the crystals: 500 from the pack plus its stack of 150 makes
    // 650.
    EXPECT_EQ(PlayerStats::GetCrystals(), 650);
    EXPECT_EQ(Logged("shop_purchase", "type", "special_promotion_1"), 1);
}

TEST_F(Shop, TheLargestPromotion) {
    ShopPanel& s = Open();
    // Called directly, the purchase goes through without the confirmation that a tap on the button
    // brings up.
    s.BuySpecialPromotion4();
    ASSERT_EQ(Shown(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Case()->itemList[static_cast<size_t>(i)]->grade, "orange");
    EXPECT_EQ(PlayerStats::FindPartsStack("purple")->stack, 100);
    EXPECT_EQ(PlayerStats::GetCrystals(), 7000);
}

TEST_F(Shop, NotAvailableWhenOffersForMoneyAreOff) {
    // Switched off before the page is mounted, so its buttons are set up with the offers already
    // unavailable.
    ScreensSettings::Current().paidOffers = false;
    Open();
    EXPECT_FALSE(Tap("crystalPack1/crystalsBuy1"));
    EXPECT_FALSE(Tap("promoCard3/promoBuy3"));
    EXPECT_EQ(TextOf("promoCard3/promoBuy3"), FreeOfferConfirm::kNotAvailable);
}

TEST_F(Shop, TheCarouselWrapsAndTakesOneSlideASecond) {
    Open();
    PromoSlider& p = *Find<PromoSlider>();
    ASSERT_EQ(p.slides.size(), 4u);
    auto x = [&](int card) { return p.rects[static_cast<size_t>(card)]->anchoredPosition().x; };
    p.Slide("left");
    EXPECT_EQ(p.currentSlide, 3) << "left from the first wraps to the last";
    p.Slide("left");
    EXPECT_EQ(p.currentSlide, 3) << "a second slide within the second is ignored";
    // Waits out both the movement and the one second in which further slides are ignored. The
    // index changes at once, but the positions are settled only after this.
    Run(1.05);
    EXPECT_FLOAT_EQ(x(3), 0);
    // Cards lie 930 apart, at (card - current) * 930: with card 3 in view, card 0 is at (0 - 3) *
    // 930 = -2790.
    EXPECT_FLOAT_EQ(x(0), -3 * 930);
    p.Slide("right");
    EXPECT_EQ(p.currentSlide, 0) << "right from the last wraps to the first";
    Run(1.05);
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_FLOAT_EQ(x(1), 930);
}

class Chest : public PagesFixture {};

TEST_F(Chest, TilesComeOutOneByOneAndSettleInTheirPlaces) {
    // Neighbouring places are 205 apart, but they are not filled from left to right. Of four tiles
    // the first goes to 97.5, the third place from the left; of three, the first goes to the right
    // end and the last to the middle.
    const std::pair<int, std::vector<float>> cases[] = {
        {4, {97.5f, -312.5f, 302.5f, -107.5f}}, {3, {205, -205, 0}}, {1, {0}}};
    for (const auto& [n, xs] : cases) {
        std::vector<ItemPtr> list;
        for (int i = 0; i < n; ++i) list.push_back(Give("automat", 3, "green"));
        mmc->OpenCasePopup("megaChestBox", list, false);
        Run(0.05);
        OpenCase& c = *Find<OpenCase>();
        EXPECT_FALSE(c.btnClose->activeSelf());
        EXPECT_TRUE(c.imgMegaChestBox->activeSelf());
        Run(3.1);
        EXPECT_GE(c.currentItemShowed, 1) << "the first item is out once the chest has opened";
        // A little over a second for each tile and one to spare: 1.1 * 4 + 1 = 5.4 seconds for
        // four tiles.
        Run(1.1 * n + 1);
        // Fatal on purpose, because the loop below reads one created tile for each index up to n.
        ASSERT_EQ(c.currentItemShowed, n);
        for (int i = 0; i < n; ++i) {
            auto* rt = c.golist[static_cast<size_t>(i)]->GetComponent<eng::RectTransform>();
            EXPECT_FLOAT_EQ(rt->anchoredPosition().x, xs[static_cast<size_t>(i)])
                << n << " tiles, tile " << i;
            // The computed place and the place where the tile came to rest are both checked, so
            // the formula and the animation cannot drift apart.
            EXPECT_FLOAT_EQ(OpenCase::FinalTileX(i, n), xs[static_cast<size_t>(i)]);
            UIItem* tile = c.golist[static_cast<size_t>(i)]->GetComponent<UIItem>();
            EXPECT_FALSE(tile->canCompare);
            EXPECT_FALSE(tile->newBadge->activeSelf());
        }
        EXPECT_TRUE(c.btnClose->activeSelf());
        EXPECT_TRUE(c.btnInventory->activeSelf());
        EXPECT_FALSE(c.btnEquipBattle->activeSelf());
        c.Close();
        Run(0.05);
    }
}

// A key that matches no chest falls back to a picture, so the popup does not open without one.
TEST_F(Chest, AnUnknownKeyShowsTheAdChestPicture) {
    mmc->OpenCasePopup("noSuchBox", {Give("head")}, false);
    Run(0.05);
    EXPECT_TRUE(Find<OpenCase>()->imgFreeDailyAdsBox->activeSelf());
}

TEST_F(Chest, TheTutorialChestOnlyEquipsAndFights) {
    PlayerStats::maxChapter = 103;  // the tutorial after the third level
    int loads = 0;
    engine.RegisterScene("c1_4", [&](eng::Scene&) { ++loads; });
    ItemPtr gun = Give("automat", 1, "green");
    ItemPtr old = Give("shotgun", 1, "gray");
    // Another weapon takes the slot first, so equipping the new gun has to push it out.
    PlayerStats::Equip(old, "gun");
    mmc->OpenCasePopup("battleAdsBox", {gun}, true);
    Run(5);
    OpenCase& c = *Find<OpenCase>();
    EXPECT_TRUE(c.btnEquipBattle->activeSelf());
    // With neither a close nor an inventory button, equipping and going to battle is the one way
    // on that the popup offers.
    EXPECT_FALSE(c.btnClose->activeSelf());
    EXPECT_FALSE(c.btnInventory->activeSelf());
    ASSERT_TRUE(Tap(c.btnEquipBattle.Get()));
    EXPECT_EQ(gun->equippedSlot, "gun");
    EXPECT_FALSE(old->IsEquipped());
    // The gun is equipped within the tap, but the level is loaded a little later.
    Run(0.1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneDirector::playMode, "campaign");
}

}  // namespace

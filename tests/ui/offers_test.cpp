// The start-of-level offers, pause, the premium offer in battle and the offers for money with their
// no-payment confirmation.
#include "ScreensFixture.h"
#include "engine/audio/Audio.h"
#include "progression/Item.h"
#include "ui/battle/PopUpHealerPack.h"
#include "ui/battle/PopUpPause.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"

namespace {

// Drives battle popups through simulated taps and checks what each answer does to the player's
// stats, the loaded scene and the start of the fight. HealPack and SpecialPromo load a level and
// open a chosen offer without the random roll, while one test goes through the roll itself with
// fixed seeds. Run advances the game between steps, so an expectation placed before a Run checks
// the immediate effect and one after it checks the delayed effect. Config, PlayerStats and
// SceneDirector hold static state that the popups read, so the tests set it before the step that
// depends on it.
class Offers : public ScreensFixture {
protected:
    /// A started level with the heal-kit pack open (as the start-of-level roll opens it).
    /// A started level whose director opened an offer: the fight waits for its answer.
    void LoadWithOffer() {
        Load("c1_7");
        // Drops the pending call that would start the fight by itself, so that a later change of
        // isMonsterAgred can only come from the answer to the offer.
        director().CancelInvoke("GoGoAgro");
    }
    PopUpHealerPack& HealPack() {
        LoadWithOffer();
        // The background is created before the pack, so it is the earlier sibling on the canvas
        // and lies underneath it.
        eng::GameObject* black =
            &eng::Instantiate(director().blackBg, &director().dieMenuCanvas->transform());
        eng::GameObject& go =
            eng::Instantiate(director().healKitPromoPopup, &director().dieMenuCanvas->transform());
        // The pack is instantiated directly here, so its background and the canvas's popup opener
        // have to be handed to it. The opener is what a tap with too few crystals needs to bring
        // up the crystal packs.
        go.GetComponent<PopupAnimation>()->blackBg = black;
        go.GetComponent<HealerPackView>()->cph = director().dieMenuCanvas->GetComponent<PopupOpener>();
        Run(0.6);
        return *go.GetComponent<PopUpHealerPack>();
    }
    PopUpSpecialPromo& SpecialPromo() {
        LoadWithOffer();
        EXPECT_TRUE(director().dieMenuCanvas->GetComponent<PopupOpener>()->OpenSpecialPromoPopup());
        Run(0.6);
        return *Find<PopUpSpecialPromo>();
    }
};

TEST_F(Offers, TheStartOfLevelRollOpensAnOfferOrStartsTheFight) {
    PlayerStats::SetMaxChapter("c1_10");
    int heal = 0, special = 0, none = 0;
    // Fixed seeds make the roll repeatable. Sixty loads must produce each of the three outcomes at
    // least once: heal pack, weapon offer, no offer.
    for (int seed = 1; seed <= 60; ++seed) {
        eng::Random::Seed(static_cast<std::uint64_t>(seed));
        // The flag is static and outlives a scene load, so it is set again for every seed;
        // otherwise one round could decide the next.
        SceneDirector::canShowPromo = true;
        Load("c1_12");
        const bool healPack = Find<PopUpHealerPack>() != nullptr;
        const bool promo = Find<PopUpSpecialPromo>() != nullptr;
        EXPECT_FALSE(healPack && promo);
        heal += healPack;
        special += promo;
        none += !healPack && !promo;
        // Just past the 2 s after which the fight starts, so a level without an offer is already
        // fighting while one with an offer still waits.
        Run(2.1);
        EXPECT_EQ(director().isMonsterAgred, !healPack && !promo)
            << "an open offer holds the fight, seed " << seed;
    }
    EXPECT_GT(heal, 0);
    EXPECT_GT(special, 0);
    EXPECT_GT(none, 0);
}

TEST_F(Offers, TheHealKitPackForCrystals) {
    PopUpHealerPack& pack = HealPack();
    EXPECT_TRUE(Visible("PopUpHealerPack/crystalsBtn"));
    EXPECT_FALSE(Visible("PopUpHealerPack/adsBtn"));
    EXPECT_EQ(TextOf("PopUpHealerPack/crystalsBtn/crystalsCostText"), "25");
    // One crystal short of the price of 25, the nearest balance that must still be refused and
    // left untouched.
    PlayerStats::SetCrystals(24);
    ASSERT_TRUE(Tap("PopUpHealerPack/crystalsBtn"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 24);
    EXPECT_NE(Find<GetGemsPopup>(), nullptr) << "too few crystals open the crystal packs";
    // Closed so that the next Find of this popup can only meet one opened by the second tap.
    Find<GetGemsPopup>()->CloseClick();
    Run(0.5);

    PlayerStats::SetCrystals(25);
    const int kits = PlayerStats::healKitsCount;
    ASSERT_TRUE(Tap("PopUpHealerPack/crystalsBtn"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    EXPECT_EQ(PlayerStats::healKitsCount, kits + Config::healKitAdsPromotionCount);
    // Calls the handler directly instead of tapping. The balance is 0 by now, so the call ends at
    // the crystal packs and the kit count stays as the first purchase left it.
    pack.OnCrystalsClick();  // a second tap after the purchase
    EXPECT_NE(Find<GetGemsPopup>(), nullptr);
    EXPECT_EQ(PlayerStats::healKitsCount, kits + Config::healKitAdsPromotionCount);
    EXPECT_FALSE(director().isMonsterAgred);
    Run(2.1);
    EXPECT_TRUE(director().isMonsterAgred) << "the fight starts 2 s after the purchase";
}

TEST_F(Offers, TheHealKitPackForAnAdStartsTheFightEvenWithoutTheAd) {
    // Switches the pack from its crystal button to its ad button, so it has to be set before the
    // pack opens.
    Config::healKitsPromoForCrystals = 0;
    HealPack();
    EXPECT_TRUE(Visible("PopUpHealerPack/adsBtn"));
    ads().ForceNotReady();
    ASSERT_TRUE(Tap("PopUpHealerPack/adsBtn"));
    Run(0.05);
    EXPECT_EQ(Find<PopUpHealerPack>(), nullptr) << "closed at once";
    EXPECT_EQ(Messages().back(), "The ad isn\u2019t ready, please wait a little");
    Run(2.1);
    EXPECT_TRUE(director().isMonsterAgred);
}

TEST_F(Offers, TheHealKitPackForAWatchedAd) {
    Config::healKitsPromoForCrystals = 0;
    HealPack();
    const int kits = PlayerStats::healKitsCount;
    ASSERT_TRUE(Tap("PopUpHealerPack/adsBtn"));
    EXPECT_EQ(director().nowShowingAds, "HealKitsPromo");
    // Longer than the 2 s delay: had the tap alone begun the countdown, the monsters would be
    // fighting by now. The countdown begins only once the ad has finished.
    Run(3);
    EXPECT_FALSE(director().isMonsterAgred) << "the ad holds the game";
    ASSERT_TRUE(ads().FinishShown());
    Run(0.1);
    EXPECT_EQ(PlayerStats::healKitsCount, kits + Config::healKitAdsPromotionCount);
    Run(2.1);
    EXPECT_TRUE(director().isMonsterAgred);
}

TEST_F(Offers, DecliningAnOfferStartsTheFightTwoSecondsLater) {
    HealPack();
    ASSERT_TRUE(Tap("PopUpHealerPack/noButton"));
    // Runs of 1.9 s and then 0.2 s bracket the 2 s delay: still waiting at 1.9 s, fighting at 2.1
    // s.
    Run(1.9);
    EXPECT_FALSE(director().isMonsterAgred);
    Run(0.2);
    EXPECT_TRUE(director().isMonsterAgred);

    // Loads the level afresh, so the weapon offer is checked from a fight that has not started.
    SpecialPromo();
    ASSERT_TRUE(Tap("PopUpSpecialPromo/noButton"));
    Run(1.9);
    EXPECT_FALSE(director().isMonsterAgred);
    Run(0.2);
    EXPECT_TRUE(director().isMonsterAgred);
}

TEST_F(Offers, BuyingTheSpecialOfferRestartsTheLevelWithTheWeaponAndNoOffer) {
    Register("c1_6");
    SceneDirector::canShowPromo = true;
    PlayerStats::SetMaxChapter("c1_6");
    PopUpSpecialPromo& promo = SpecialPromo();
    ASSERT_NE(promo.itemSource, nullptr);
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with the prefix.
    EXPECT_EQ(TextOf("PopUpSpecialPromo/itemDescriptionText").rfind("Dmg: ", 0), 0u);
    EXPECT_EQ(TextOf("PopUpSpecialPromo/itemFrame/gradeMark"), "IV");
    PlayerStats::SetCrystals(Config::promo1CrystalsCost - 1);
    ASSERT_TRUE(Tap("PopUpSpecialPromo/buyButton"));
    EXPECT_NE(Find<GetGemsPopup>(), nullptr);
    Find<GetGemsPopup>()->CloseClick();
    Run(0.5);

    PlayerStats::SetCrystals(Config::promo1CrystalsCost);
    const int kits = PlayerStats::healKitsCount;
    // Read before the tap, because the purchase reloads the level and the popup does not outlive
    // that.
    const int entry = promo.itemSource->Id();
    ASSERT_TRUE(Tap("PopUpSpecialPromo/buyButton"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 0);
    ItemPtr gun = PlayerStats::GetEquippedItem("gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->itemDbRef->Id(), entry);
    EXPECT_EQ(gun->grade, "purple");
    EXPECT_FALSE(gun->isNew);
    EXPECT_EQ(PlayerStats::healKitsCount, kits + 20);
    EXPECT_EQ(PlayerStats::FindPartsStack("blue")->stack, 20);
    EXPECT_EQ(Logged("shop_purchase"), 1);
    // The restart is delayed: at 0.4 s the old level is still active, at 0.6 s the stage's first
    // level has replaced it.
    Run(0.4);
    EXPECT_EQ(engine.activeSceneName(), "c1_7");
    Run(0.2);
    EXPECT_EQ(engine.activeSceneName(), "c1_6") << "the campaign restarts at the stage's first level";
    EXPECT_EQ(Find<PopUpSpecialPromo>(), nullptr);
    EXPECT_EQ(Find<PopUpHealerPack>(), nullptr);
    EXPECT_TRUE(SceneDirector::canShowPromo) << "only the restarted level goes without an offer";
}

TEST_F(Offers, PauseSoundsAndLeaving) {
    PlayerStats::SetMaxChapter("c1_6");  // level 6 won, level 7 under way
    Load("c1_7");
    director().PauseGame();
    // A second request while paused must not stack another popup, hence the count of exactly one
    // below.
    director().PauseGame();
    Run(0.6);
    EXPECT_EQ(engine.scene().FindObjectsOfType<PopUpPause>().size(), 1u);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    ASSERT_TRUE(Tap("PopUpPause/buttonSoundsOn"));
    float db = 0;
    ASSERT_TRUE(eng::Audio::Get().mixer().GetFloat("gameSounds", db));
    // The switch mutes by setting the mixer's game sounds to -80 dB; turning them on again sets -3
    // dB, not 0.
    EXPECT_EQ(db, -80.f);
    EXPECT_FALSE(PopUpPause::soundEnabled);
    EXPECT_TRUE(Visible("PopUpPause/buttonSoundsOff"));
    // Paused again later, the switch still says the sounds are off.
    ASSERT_TRUE(Tap("PopUpPause/resumeButton"));
    Run(0.1);
    director().PauseGame();
    Run(0.6);
    EXPECT_TRUE(Visible("PopUpPause/buttonSoundsOff"));
    EXPECT_FALSE(Visible("PopUpPause/buttonSoundsOn"));
    ASSERT_TRUE(Tap("PopUpPause/buttonSoundsOff"));
    ASSERT_TRUE(eng::Audio::Get().mixer().GetFloat("gameSounds", db));
    EXPECT_EQ(db, -3.f);

    ASSERT_TRUE(Tap("PopUpPause/menuButton"));
    Run(0.6);
    EXPECT_EQ(TextOf("AreYouSurePopup/message"), "Leaving now restarts Stage 2 from level 6.");
    ASSERT_TRUE(Tap("AreYouSurePopup/backButton")) << "stay";
    Run(0.1);
    EXPECT_EQ(Widget("AreYouSurePopup"), nullptr);
    ASSERT_TRUE(Tap("PopUpPause/menuButton"));
    Run(0.6);
    ASSERT_TRUE(Tap("AreYouSurePopup/leaveButton"));
    // Checked before any Run, as the time scale is global and a value of 0 would follow the player
    // into the menu.
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << "the time runs again before the menu loads";
    Run(0.1);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(Offers, ResumingRemovesThePauseAndItsBackground) {
    Load("c1_7");
    director().PauseGame();
    Run(0.6);
    ASSERT_TRUE(Tap("PopUpPause/resumeButton"));
    Run(0.1);
    EXPECT_EQ(Find<PopUpPause>(), nullptr);
    EXPECT_FALSE(director().currentBlack);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(Offers, ThePauseButtonWaitsWhileAnotherPopupIsUp) {
    Load("c1_7");
    director().PlayerDead(0.1f);
    Run(0.7);
    ASSERT_NE(Find<PopupYouDied>(), nullptr);
    eng::GameObject* pause = Widget("MenuCanvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(Tap("MenuCanvas/PauseButton")) << "the death popup's background covers it";
    // Click skips the hit test that made Tap fail, so this shows that the pause itself refuses
    // while the popup is up, not just that the button is covered.
    pause->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(Find<PopUpPause>(), nullptr);
}

TEST_F(Offers, PremiumInBattleAsksFirstAndTakesNoPayment) {
    Load("c1_7");
    director().PlayerDead(0.1f);
    Run(0.7);
    ASSERT_TRUE(Tap("PopupYouDied/getPremiumButton"));
    Run(0.6);
    GetPremPopup* offer = Find<GetPremPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->inGameMode);
    EXPECT_EQ(offer->openSource, "dead_popup");
    EXPECT_EQ(Logged("premium_popup_opened"), 1);
    ASSERT_TRUE(Tap("GetPremPopup/buyButton"));
    Run(0.6);
    EXPECT_FALSE(PlayerStats::HavePremium()) << "nothing before the confirmation";
    EXPECT_NE(TextOf("FreeOfferConfirm/message").find("No payment is taken"), std::string::npos);
    ASSERT_TRUE(Tap("FreeOfferConfirm/confirmButton"));
    EXPECT_TRUE(PlayerStats::HavePremium());
    Run(0.5);
    EXPECT_EQ(Find<GetPremPopup>(), nullptr);
    EXPECT_TRUE(Visible("PopupYouDied/yesFreeButton"));
    Run(12);
    EXPECT_NE(Find<PopupYouDied>(), nullptr) << "opening the offer kept the popup from declining";
}

TEST_F(Offers, OffersForMoneyTurnedOffShowAsNotAvailable) {
    ScreensSettings::Current().paidOffers = false;
    Load("c1_7");
    director().ShowGetPremiumPopup("test");
    director().dieMenuCanvas->GetComponent<PopupOpener>()->OpenGetCrystalsPopup();
    Run(0.6);
    for (const char* b : {"GetPremPopup/buyButton", "GetGemsPopup/pack1Row/pack1Button"}) {
        EXPECT_EQ(TextOf(b), FreeOfferConfirm::kNotAvailable) << b;
        EXPECT_FALSE(Tap(b)) << b;
    }
    // Bypasses the disabled button: the purchase handler must also refuse, opening no confirmation
    // and granting nothing.
    Find<GetPremPopup>()->ClickPurchase("forever");
    Run(0.6);
    EXPECT_EQ(Find<FreeOfferConfirm>(), nullptr);
    EXPECT_FALSE(PlayerStats::HavePremium());
}

TEST_F(Offers, ACrystalPackIsGrantedAfterTheConfirmation) {
    Load("c1_7");
    director().dieMenuCanvas->GetComponent<PopupOpener>()->OpenGetCrystalsPopup();
    Run(0.6);
    // A balance other than zero shows that the pack is added to it: 10 + 500 = 510. Cancelling
    // leaves the 10 and keeps the packs open for the second tap.
    PlayerStats::SetCrystals(10);
    EXPECT_EQ(TextOf("GetGemsPopup/pack2Row/pack2Value"), "500");
    ASSERT_TRUE(Tap("GetGemsPopup/pack2Row/pack2Button"));
    Run(0.6);
    ASSERT_TRUE(Tap("FreeOfferConfirm/cancelButton"));
    Run(0.5);
    EXPECT_EQ(PlayerStats::GetCrystals(), 10);
    ASSERT_TRUE(Tap("GetGemsPopup/pack2Row/pack2Button"));
    Run(0.6);
    ASSERT_TRUE(Tap("FreeOfferConfirm/confirmButton"));
    EXPECT_EQ(PlayerStats::GetCrystals(), 510);
    Run(0.5);
    EXPECT_EQ(Find<GetGemsPopup>(), nullptr);
}

TEST_F(Offers, AnAdClosedBeforeItsEndGrantsNothingAndForgetsItsKey) {
    Load("c1_7");
    const int gold = PlayerStats::GetGold(), lives = SceneDirector::livesLeft;
    // Passing false reports an ad that was not watched to its end. Each reward key, and one that
    // no reward uses, must be cleared so that it cannot pay out for a later ad.
    for (const char* key :
         {"Resurrect", "DoubleGold", "SkipLvl", "HealKitsPromo", "AdventuresSkipLvl", "Unknown"}) {
        director().nowShowingAds = key;
        director().onNonSkippableVideoClosed(false);
        EXPECT_EQ(director().nowShowingAds, "") << key;
    }
    // Even a fully watched ad grants nothing under an unknown key, but the key is still cleared.
    director().nowShowingAds = "Unknown";
    director().onNonSkippableVideoClosed(true);
    EXPECT_EQ(director().nowShowingAds, "");
    // Leaves time for a delayed reward, such as a skipped level, to show up in the gold, the lives
    // or the active scene.
    Run(2);
    EXPECT_EQ(PlayerStats::GetGold(), gold);
    EXPECT_EQ(SceneDirector::livesLeft, lives);
    EXPECT_EQ(engine.activeSceneName(), "c1_7");
}

}  // namespace

// The heroes page (buying, the paid and premium heroes, choosing) and the skills page.
#include "PagesFixture.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/Visual.h"
#include "ui/menu/ChangeHero.h"
#include "ui/menu/CharacterItem.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/SkillPanellSkillPlate.h"
#include "ui/menu/SkillsPanel.h"
#include "ui/menu/SwitchPlayerSkin.h"

namespace {

// These tests mount the heroes page, the skills page and the hero figures from their templates,
// hand them the menu controller and run a moment so that they build. They then tap or select and
// read the outcome from the widgets, from PlayerStats and from the save. Heroes, skills and
// balances live in static lists of PlayerStats, so ownership and progress that a page should show
// from the start are set before it is opened. A change is either saved at once or sets
// nextSaveTime for the auto-save.
class Heroes : public PagesFixture {
protected:
    ChangeHero& Open() {
        auto& h = *Mount(ChangeHero::MakeTemplate()).GetComponent<ChangeHero>();
        // The controller is handed over before the first frames run, since the page reports its
        // saves through it.
        h.mmc = mmc;
        Run(0.1);
        return h;
    }
    // Finds the tile by the hero's database name. A wrong name throws, which fails the test at
    // once and avoids returning a reference to nothing.
    CharacterItem& Tile(ChangeHero& h, const std::string& name) {
        for (const eng::Ref<CharacterItem>& t : h.charsItemsList)
            if (t->heroItem->heroDbLink->Name() == name) return *t;
        throw std::runtime_error("no hero " + name);
    }
    /// StatPlusMinus and StatValue of a stat row.
    std::pair<eng::Text*, eng::Text*> Row(eng::GameObject* row) {
        // StatValue is a child of StatPlusMinus, so it is looked up through it. The first text
        // holds the figure or the signed difference, the second the resulting value.
        eng::Transform* pm = row->transform().Find("StatPlusMinus");
        return {pm->gameObject().GetComponent<eng::Text>(),
                pm->Find("StatValue")->gameObject().GetComponent<eng::Text>()};
    }
};

TEST_F(Heroes, TheHeroInUseComparesEqualOnEveryRowItHas) {
    ChangeHero& h = Open();
    // The page opens with the hero in use selected.
    EXPECT_EQ(h.selectedChar.Get(), &Tile(h, "Jack"));
    EXPECT_EQ(h.charName->text, "Jack");
    EXPECT_FALSE(h.selectButton->activeSelf()) << "already in use";
    EXPECT_FALSE(h.buyButton->activeSelf());
    // Compared with itself a hero shows the plain figure in white, without a sign, and the second
    // text stays empty.
    auto [pm, value] = Row(h.charPowerContainer.Get());
    EXPECT_EQ(pm->text, "15");
    EXPECT_EQ(pm->color, eng::Color::White());
    EXPECT_EQ(value->text, "");
    EXPECT_EQ(Row(h.charHpContainer.Get()).first->text, "200");
    // These are the hero's own figures, not the geared power and health the inventory shows: the rows
    // say so.
    auto caption = [](eng::GameObject* row) {
        return row->transform().Find("Caption")->gameObject().GetComponent<eng::Text>()->text;
    };
    EXPECT_EQ(caption(h.charPowerContainer.Get()), "Base power");
    EXPECT_EQ(caption(h.charHpContainer.Get()), "Base health");
    // Jack has no crit, dodge, accuracy or armor: those rows stay hidden.
    for (eng::GameObject* row :
         {h.charCritContainer.Get(), h.charCritDmgContainer.Get(), h.charDodgeContainer.Get(),
          h.charAccuracyContainer.Get(), h.charArmorContainer.Get()})
        EXPECT_FALSE(row->activeSelf()) << row->name;
}

TEST_F(Heroes, AnotherHeroShowsTheDifferencesWithSignAndColour) {
    ChangeHero& h = Open();
    ASSERT_TRUE(Tap(&Tile(h, "Lena").gameObject()));
    EXPECT_EQ(h.charName->text, "Lena");
    EXPECT_TRUE(Tile(h, "Lena").selected);
    EXPECT_FALSE(Tile(h, "Jack").selected);
    auto [pm, value] = Row(h.charPowerContainer.Get());
    // Lena has 18 power against Jack's 15, so the row reads +3 in green with 18 beside it.
    EXPECT_EQ(pm->text, "+3");
    EXPECT_EQ(pm->color, Config::greenColor);
    EXPECT_EQ(value->text, "18");
    EXPECT_TRUE(h.charDodgeContainer->activeSelf());
    // A row appears when either hero has the stat. Jack has no dodge, so Lena's 6 shows in full as
    // +6.
    EXPECT_EQ(Row(h.charDodgeContainer.Get()).first->text, "+6");
    // Lena costs 6000 gold.
    EXPECT_TRUE(h.buyButton->activeSelf());
    EXPECT_TRUE(h.iconCoin->activeSelf());
    EXPECT_FALSE(h.iconCrystal->activeSelf());
    EXPECT_EQ(h.buyButtonText->text, "6000");
    // The price turns red when the player cannot pay it, but the button stays visible.
    EXPECT_EQ(h.buyButtonText->color, Config::redColor);
}

TEST_F(Heroes, AGoldHeroIsSavedAtOnceACrystalHeroWithTheNextAutoSave) {
    ChangeHero& h = Open();
    // A crystal price the player is one short of shows red and is refused.
    PlayerStats::SetCrystals(449);
    Tile(h, "Mira").Select();
    EXPECT_TRUE(h.iconCrystal->activeSelf());
    EXPECT_EQ(h.buyButtonText->text, "450");
    EXPECT_EQ(h.buyButtonText->color, Config::redColor);
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyButton"));
    EXPECT_EQ(LastMessage(), "Not Enough Crystals");
    EXPECT_FALSE(Tile(h, "Mira").heroItem->purchased);
    EXPECT_EQ(PlayerStats::GetCrystals(), 449);

    PlayerStats::SetCrystals(460);
    // The label is drawn again by hand so that its colour follows the new balance.
    h.RenderSelectedCharStats();
    EXPECT_EQ(h.buyButtonText->color, eng::Color::White());
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyButton"));
    EXPECT_TRUE(Tile(h, "Mira").heroItem->purchased);
    EXPECT_EQ(PlayerStats::GetCrystals(), 10);
    // SavedGold gives -1 while nothing has been saved, so this shows that the crystal purchase did
    // not write a save itself.
    EXPECT_EQ(SavedGold(), -1) << "no save at once";
    // The purchase sets the auto-save 20 seconds ahead of the current time.
    EXPECT_NEAR(mmc->nextSaveTime, eng::Time::time() + 20, 0.01) << "but the auto-save is due";
    EXPECT_TRUE(Tile(h, "Mira").purchasedBg->activeSelf());
    EXPECT_TRUE(h.selectButton->activeSelf());
    // One event for two taps: the refused attempt is not logged.
    EXPECT_EQ(Logged("hero_purchase", "name", "Mira"), 1);

    PlayerStats::SetGold(5999);
    Tile(h, "Lena").Select();
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyButton"));
    EXPECT_EQ(LastMessage(), "Not Enough Gold");
    // Here the page is not drawn again before the second tap: buying checks the balance of that
    // moment. 6500 less the price of 6000 leaves the 500 found in the save.
    PlayerStats::SetGold(6500);
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyButton"));
    EXPECT_TRUE(Tile(h, "Lena").heroItem->purchased);
    EXPECT_EQ(SavedGold(), 500) << "saved at once";
    EXPECT_FALSE(Tile(h, "Lena").heroItem->choosed) << "buying does not choose";
}

TEST_F(Heroes, ChoosingAHeroRecomputesTheStatsAndIsSaved) {
    // Index 1 is Lena. She is marked as owned before the page opens, so it can offer to select her
    // and not to buy her.
    PlayerStats::heroesList[1]->purchased = true;
    ChangeHero& h = Open();
    const float before = PlayerStats::dps;
    Tile(h, "Lena").Select();
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/selectButton"));
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->Name(), "Lena");
    // Only the hero's base power changes, from 15 to 18, so the total rises by exactly 3.
    EXPECT_FLOAT_EQ(PlayerStats::dps, before + 3);
    EXPECT_FALSE(h.selectButton->activeSelf());
    EXPECT_EQ(Row(h.charPowerContainer.Get()).first->text, "18") << "now compared with itself";
    EXPECT_NEAR(mmc->nextSaveTime, eng::Time::time() + 20, 0.01);
    // Half a second more than the 20 seconds of the auto-save, so the save must have happened.
    Run(20.5);
    EXPECT_NE(SavedGold(), -1);
    // The stored progress is decoded again, which proves that the chosen hero went through the
    // save. It is kept as the index, 1 for Lena.
    EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).choosedHeroId, 1);
}

TEST_F(Heroes, ThePaidHeroAsksFirstAndThePremiumHeroOpensTheOffer) {
    ChangeHero& h = Open();
    Tile(h, "Viktor").Select();
    // The paid hero has a button of its own in place of the common one for gold and crystals.
    EXPECT_TRUE(h.buyNaxCharButton->activeSelf());
    EXPECT_FALSE(h.buyButton->activeSelf());
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyNaxCharButton"));
    Run(0.6);
    ASSERT_NE(Find<FreeOfferConfirm>(), nullptr);
    EXPECT_FALSE(Tile(h, "Viktor").heroItem->purchased) << "nothing before the answer";
    ASSERT_TRUE(Tap("FreeOfferConfirm/confirmButton"));
    EXPECT_TRUE(Tile(h, "Viktor").heroItem->purchased);
    EXPECT_TRUE(h.selectButton->activeSelf());
    // A value other than -1 means that the confirmed purchase was saved without waiting for the
    // auto-save.
    EXPECT_NE(SavedGold(), -1);
    Run(0.4);

    Tile(h, "Duke").Select();
    // The premium hero cannot be bought by itself: its button leads to the premium popup.
    EXPECT_TRUE(h.buyPremiumButton->activeSelf());
    ASSERT_TRUE(Tap("HeroesPanel/heroesArea/buyPremiumButton"));
    Run(0.6);
    EXPECT_NE(Find<GetPremPopup>(), nullptr);
}

TEST_F(Heroes, ThePaidHeroIsNotAvailableWhenOffersForMoneyAreOff) {
    // The setting is changed before the page is built.
    ScreensSettings::Current().paidOffers = false;
    ChangeHero& h = Open();
    Tile(h, "Viktor").Select();
    // Tap must report failure here, so the button cannot be pressed, and its label tells the
    // player why.
    EXPECT_FALSE(Tap("HeroesPanel/heroesArea/buyNaxCharButton"));
    EXPECT_EQ(TextOf("HeroesPanel/heroesArea/buyNaxCharButton"), FreeOfferConfirm::kNotAvailable);
}

// Opens the skills page with a placeholder for the bottom menu's attention mark, which the page
// switches on and off.
class Skills : public PagesFixture {
protected:
    SkillsPanel& Open() {
        eng::GameObject& go = Mount(SkillsPanel::MakeTemplate());
        auto& p = *go.GetComponent<SkillsPanel>();
        p.mmc = mmc;
        // The real mark belongs to the bottom menu, which is not mounted here. It is assigned
        // before the first frames, because the page updates it while it builds.
        mark = &engine.scene().CreateObject("SkillsMark", &canvas->transform());
        mark->AddComponent<eng::RectTransform>();
        p.bottomMenuSkillsAttentionIcon = mark;
        Run(0.1);
        EXPECT_FALSE(go.activeSelf()) << "the page hides itself once built";
        // The page hides itself after building, so it has to be switched on again before its
        // buttons can be tapped.
        go.SetActive(true);
        Run(0.05);
        return p;
    }
    // Finds a plate by the skill's database name and throws when there is none.
    SkillPanellSkillPlate& Plate(SkillsPanel& p, const std::string& name) {
        for (const eng::Ref<SkillPanellSkillPlate>& s : p.itemsList)
            if (s->skillLink->dbLink->Name() == name) return *s;
        throw std::runtime_error("no skill " + name);
    }
    // Set by Open and owned by the scene, so it is null until the page has been opened.
    eng::GameObject* mark = nullptr;
};

TEST_F(Skills, PlatesLockUntilTheirChapterAndShowPrices) {
    // Progress counts chapters in hundreds: 199 is still chapter 1, and 200 opens chapter 2.
    PlayerStats::maxChapter = 199;
    SkillsPanel& p = Open();
    ASSERT_EQ(p.itemsList.size(), PlayerStats::skillsList.size());
    SkillPanellSkillPlate& dodge = Plate(p, "dodge");  // chapter 2
    EXPECT_FALSE(dodge.IsActive());
    EXPECT_TRUE(dodge.closedBg->activeSelf());
    EXPECT_FALSE(dodge.buyButton->activeSelf());
    EXPECT_EQ(dodge.defaultMinChapterText->text, "Chapter 2");
    SkillPanellSkillPlate& bullets = Plate(p, "reinforcedBullets");
    EXPECT_TRUE(bullets.IsActive());
    EXPECT_EQ(bullets.buttonGoldCostText->text, "100");
    EXPECT_EQ(bullets.currentValueText->text, "+0%");
    EXPECT_EQ(bullets.increaseValueText->text, "+1%");
    PlayerStats::maxChapter = 200;
    // IsActive reads the progress each time it is called, so the plate unlocks without being
    // rebuilt.
    EXPECT_TRUE(dodge.IsActive());
}

TEST_F(Skills, TheMarkShowsWhileAnUnlockedSkillIsAffordable) {
    // Exactly the price of the first level: having just enough counts as affordable.
    PlayerStats::SetGold(100);
    SkillsPanel& p = Open();
    EXPECT_TRUE(mark->activeSelf());
    SkillPanellSkillPlate& bullets = Plate(p, "reinforcedBullets");
    EXPECT_EQ(bullets.buttonGoldCostText->color, eng::Color::White());
    const float dps = PlayerStats::dps;
    ASSERT_TRUE(Tap(bullets.buyButton.Get()));
    EXPECT_EQ(bullets.skillLink->currentLevel, 1);
    EXPECT_EQ(PlayerStats::GetGold(), 0);
    EXPECT_GT(PlayerStats::dps, dps);
    // The next level costs 300. With the gold spent, the price turns red and no plate is
    // affordable, so the mark goes out.
    EXPECT_EQ(bullets.buttonGoldCostText->text, "300");
    EXPECT_EQ(bullets.buttonGoldCostText->color, Config::redColor);
    EXPECT_EQ(bullets.currentValueText->text, "+1%");
    EXPECT_FALSE(mark->activeSelf()) << "nothing is affordable any more";
    EXPECT_NEAR(mmc->nextSaveTime, eng::Time::time() + 20, 0.01);
    EXPECT_EQ(Logged("skill_upped", "skill", "reinforcedBullets"), 1);
    // The event carries a level one above currentLevel: 2 is logged while the stored level is 1.
    EXPECT_EQ(Logged("skill_upped", "lvl", "2"), 1);

    // The button can still be tapped without enough gold. The tap brings the message and leaves
    // the level as it was.
    ASSERT_TRUE(Tap(bullets.buyButton.Get()));
    EXPECT_EQ(LastMessage(), "Not Enough Gold");
    EXPECT_EQ(bullets.skillLink->currentLevel, 1);

    PlayerStats::SetGold(150);
    // The mark follows the gold by itself, with no frame run and no call to the page. The upgraded
    // skill now costs 300, so it is another one that 150 can pay for.
    EXPECT_TRUE(mark->activeSelf()) << "another level-0 skill costs 100";
    mmc->trainingMode = true;
    // Switching the tutorial on does not refresh the mark, so the update is called by hand.
    p.UpdateSkillsRedGold();
    EXPECT_FALSE(mark->activeSelf()) << "never during the tutorial";
}

}  // namespace

namespace {

// Derives from Heroes to use its Tile lookup.
class Figures : public Heroes {};

// Gives the Visual of the head being shown, or null when there is no head or it or one of its
// parents is switched off.
eng::Visual* Shown(SwitchPlayerSkin& s) {
    eng::GameObject* head = s.activeHead.Get();
    return head && head->activeInHierarchy() ? head->GetComponent<eng::Visual>() : nullptr;
}

TEST_F(Figures, TheFiguresHoldTheEquippedWeaponAndFollowTheHeroes) {
    PlayerStats::heroesList[1]->purchased = true;
    // Both pages are mounted before any frame runs, so that the heroes page can take the
    // inventory's figure as its playerMainSkin.
    auto& inv = *Mount(InventoryController::MakeTemplate()).GetComponent<InventoryController>();
    inv.mmc = mmc;
    auto& h = *Mount(ChangeHero::MakeTemplate()).GetComponent<ChangeHero>();
    h.mmc = mmc;
    Run(0.1);
    SwitchPlayerSkin& main = *inv.heroFigure;
    SwitchPlayerSkin& preview = *h.switchPlayerSkin;
    EXPECT_EQ(h.playerMainSkin.Get(), &main);
    ASSERT_NE(Shown(main), nullptr);
    EXPECT_EQ(Shown(main)->look, "hero_0");
    EXPECT_EQ(Shown(main)->held, "automat") << "an empty gun slot holds the automat";
    // Each figure has a male and a female rig, each with weapon objects of its own. Jack uses the
    // male one.
    EXPECT_EQ(main.ShownRig(), main.maleBp.Get());

    ItemPtr shotgun = Give("shotgun");
    // Equipping updates both figures at once, without a frame in between.
    inv.Equip(shotgun);
    EXPECT_EQ(Shown(main)->held, "shotgun");
    EXPECT_EQ(Shown(preview)->held, "shotgun");
    EXPECT_TRUE(main.maleShotGun->activeSelf());
    EXPECT_FALSE(main.maleAutomat->activeSelf());

    // Inspecting Lena shows her on the preview only; choosing her changes the main figure too.
    Tile(h, "Lena").Select();
    EXPECT_EQ(Shown(preview)->look, "hero_1");
    // Lena switches the preview to the female rig, and the equipped shotgun has to carry over to
    // it.
    EXPECT_EQ(preview.ShownRig(), preview.femaleBp.Get());
    EXPECT_EQ(Shown(preview)->held, "shotgun");
    EXPECT_EQ(Shown(main)->look, "hero_0");
    // Choosing switches the main figure's rig too, so it is now the female shotgun that must be
    // on.
    h.SelectChoosed();
    EXPECT_EQ(Shown(main)->look, "hero_1");
    EXPECT_TRUE(main.femaleShotGun->activeSelf());
    // Each figure is drawn in its page's widget.
    EXPECT_EQ(inv.transform()
                  .Find("inventoryScroll/inventoryContent/equippedContainer/heroFigure")
                  ->gameObject()
                  .GetComponent<eng::FigureView>()
                  ->figure.Get(),
              &main.gameObject());
}

}  // namespace

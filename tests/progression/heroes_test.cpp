// Heroes: set-up, choosing and buying; skills: set-up and upgrades.
#include "PlayerFixture.h"

namespace {

using P = PlayerStats;
using Heroes = PlayerFixture;

// Covers the hero list, choosing and buying heroes, and the levels and prices of skills. Purchases
// run on made-up offers built here, so prices don't depend on the catalogue, while set-up and
// choosing use the lists that InitHeroesList and InitSkillsList build from the database. Choosing
// a hero or upgrading a skill also recomputes the battle stats, which the tests observe through
// StatsChanged.
HeroItemPtr Offer(int gold, int crystals, float money) {
    auto h = std::make_shared<CharacterDataScriptAble>();
    h->id = 50;
    h->priceGold = gold;
    h->priceCrystals = crystals;
    h->priceMoney = money;
    auto item = std::make_shared<HeroItem>();
    item->heroDbLink = h;
    return item;
}

// One purchase attempt: the offer's prices, the balances before it, and the outcome with the
// balances after it. A price of 0 means the hero isn't sold for that currency.
struct PurchaseCase {
    const char* what;
    int gold, crystals;
    float money;
    int haveGold, haveCrystals;
    bool bought;
    int goldLeft, crystalsLeft;
};

// Gold is tried first, then crystals, then money, and only one of them pays. With 999 of 1000 gold
// and a crystal price of 40, the gold stays and 50 crystals become 10. A money offer succeeds
// without touching either balance, and an offer with no price at all is refused.
TEST_F(Heroes, PurchasePaysGoldThenCrystalsThenMoney) {
    const PurchaseCase cases[] = {
        {"gold", 1000, 0, 0, 1000, 50, true, 0, 50},
        {"short of gold, crystals instead", 1000, 40, 0, 999, 50, true, 999, 10},
        {"short of gold, no other price", 1000, 0, 0, 999, 5000, false, 999, 5000},
        {"short of both", 1000, 400, 0, 10, 10, false, 10, 10},
        {"money offer", 0, 0, 4.99f, 0, 0, true, 0, 0},
        {"short of gold, money offer", 1000, 0, 4.99f, 10, 0, true, 10, 0},
        {"free but unpriced", 0, 0, 0, 100, 100, false, 100, 100},
    };
    for (const auto& c : cases) {
        P::SetGold(c.haveGold);
        P::SetCrystals(c.haveCrystals);
        HeroItemPtr hero = Offer(c.gold, c.crystals, c.money);
        P::PurchaseHero(hero);
        EXPECT_EQ(hero->purchased, c.bought) << c.what;
        // Buying a hero doesn't select it.
        EXPECT_FALSE(hero->choosed) << c.what;
        EXPECT_EQ(P::GetGold(), c.goldLeft) << c.what;
        EXPECT_EQ(P::GetCrystals(), c.crystalsLeft) << c.what;
    }
    // The player could afford the 100 gold, so an unchanged balance shows that an owned hero is
    // not charged again.
    HeroItemPtr owned = Offer(100, 0, 0);
    owned->purchased = true;
    P::SetGold(500);
    P::PurchaseHero(owned);
    EXPECT_EQ(P::GetGold(), 500);
}

// The list follows the catalogue's order and holds every character, owned or not; the two
// arguments only set the flags.
TEST_F(Heroes, SetUpFromChosenAndPurchasedIds) {
    P::InitHeroesList(3, {0, 3});
    ASSERT_EQ(P::heroesList.size(), db.characters.size());
    for (size_t i = 0; i < P::heroesList.size(); ++i) {
        const auto& h = P::heroesList[i];
        EXPECT_EQ(h->heroDbLink, db.characters[i]);
        EXPECT_EQ(h->choosed, h->heroDbLink->id == 3);
        EXPECT_EQ(h->purchased, h->heroDbLink->id == 0 || h->heroDbLink->id == 3);
    }
}

TEST_F(Heroes, ChoosingRecomputesWithTheNewHero) {
    P::InitHeroesList(0, {0, 1});
    P::InitSkillsList({});
    P::CalculateStats();
    const float before = P::dps;
    // Registered after the first computation, so the single raise counted below belongs to
    // ChooseHero itself.
    int* stats = Count(P::StatsChanged);
    P::ChooseHero(1);
    EXPECT_EQ(P::GetActiveCharacter()->heroDbLink->id, 1);
    EXPECT_EQ(std::count_if(P::heroesList.begin(), P::heroesList.end(), [](auto& h) { return h->choosed; }),
              1);
    EXPECT_FLOAT_EQ(P::dps, 33 + P::GetActiveCharacter()->heroDbLink->power);
    EXPECT_NE(P::dps, before);
    EXPECT_EQ(*stats, 1);
    P::ChooseHero(999);  // unknown: the choice stays
    EXPECT_EQ(P::GetActiveCharacter()->heroDbLink->id, 1);
}

// Saved levels are matched by plate id, and plates with no saved entry start at level 0. The list
// keeps the catalogue's order, so its first two entries are the plates whose ids were read above.
TEST_F(Heroes, SkillsFromSavedLevels) {
    const int first = db.skillPlates[0]->id, second = db.skillPlates[1]->id;
    P::InitSkillsList({{first, 4}, {second, 1}, {999, 7}});
    ASSERT_EQ(P::skillsList.size(), db.skillPlates.size());  // the unknown id is dropped
    EXPECT_EQ(P::skillsList[0]->currentLevel, 4);
    EXPECT_EQ(P::skillsList[1]->currentLevel, 1);
    for (size_t i = 2; i < P::skillsList.size(); ++i) EXPECT_EQ(P::skillsList[i]->currentLevel, 0);
}

TEST_F(Heroes, UpgradePricesAndPayment) {
    P::InitHeroesList(0, {0});
    P::InitSkillsList({});
    // Each price is for leaving the given level and is cut to a whole number: from 750 at level 3,
    // a quarter more is 937.5, so 937.
    const std::pair<int, int> prices[] = {{0, 100}, {1, 300}, {3, 750}, {4, 937}, {5, 1171}};
    SkillItemPtr skill = P::skillsList[0];
    for (auto [level, price] : prices) {
        skill->currentLevel = level;
        EXPECT_EQ(skill->GetUpgradePrice(), price) << level;
    }
    skill->currentLevel = 4;
    // One gold short of the 937 needed: the level stays and no stats event is raised.
    P::SetGold(936);
    int* stats = Count(P::StatsChanged);
    P::UpgradeSkill(skill);
    EXPECT_EQ(skill->currentLevel, 4);
    EXPECT_EQ(*stats, 0);
    // Now 1000 - 937 leaves 63, and the upgrade raises the event once.
    P::SetGold(1000);
    P::UpgradeSkill(skill);
    EXPECT_EQ(skill->currentLevel, 5);
    EXPECT_EQ(P::GetGold(), 63);
    EXPECT_EQ(*stats, 1);
}

}  // namespace

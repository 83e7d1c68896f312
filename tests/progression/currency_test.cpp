// Currencies, heal kits, premium and the shop exchange.
#include <cstring>

#include "PlayerFixture.h"
#include "progression/ConcealedInt.h"

namespace {

using P = PlayerStats;
using Currency = PlayerFixture;

// Checks how balances change, how gold is priced in crystals and how long premium lasts. Setters
// store what they are given and raise their event, while the purchase calls check affordability
// first and then go through those balances. Event counters registered before an action show that a
// refused purchase raises nothing. Premium is tested by moving the fixed clock, since it is
// decided by comparing an end time with the present.
TEST_F(Currency, SettersStoreAnyAmountAndRaiseTheirEvent) {
    int* goldEvents = Count(P::GoldChanged);
    int* crystalEvents = Count(P::CrystalsChanged);
    int* kitEvents = Count(P::HealKitCountChanged);
    P::SetGold(5);
    P::SetGold(P::GetGold() - 10);
    EXPECT_EQ(P::GetGold(), -5);  // affordability is the caller's check
    P::SetCrystals(40);
    P::SetHealKitsCount(3);
    EXPECT_EQ(P::GetCrystals(), 40);
    EXPECT_EQ(P::HealKitsCount(), 3);
    EXPECT_EQ(*goldEvents, 2);
    EXPECT_EQ(*crystalEvents, 1);
    EXPECT_EQ(*kitEvents, 1);
}

TEST(ConcealedInt, TheAmountNeverSitsInMemoryAsItself) {
    // Zero is the strict case: no word of the object may be all zero bytes, helper fields
    // included.
    for (int v : {0, 1, 100, 12345, -7, 2147483647}) {
        ConcealedInt c;
        c.Set(v);
        EXPECT_EQ(c.Get(), v);
        unsigned char bytes[sizeof c];
        std::memcpy(bytes, &c, sizeof c);
        // Steps through the object one int-sized word at a time; the bound keeps the last
        // comparison inside the copy.
        for (size_t at = 0; at + sizeof v <= sizeof c; at += sizeof v)
            EXPECT_NE(std::memcmp(bytes + at, &v, sizeof v), 0) << v;
    }
}

// A crystal is worth 100 / 3.7 gold before truncation: 37 crystals give 1000, and 1 gives 27.03,
// cut to 27.
TEST_F(Currency, ShopExchangeTruncatesAfterSinglePrecisionArithmetic) {
    const std::pair<int, int> cases[] = {{37, 1000}, {1, 27}, {10, 270}, {100, 2702}, {0, 0}};
    for (auto [crystals, gold] : cases) EXPECT_EQ(P::GetShopCoinsValueByCrystals(crystals), gold) << crystals;
    P::ResetMaxChapter("c2_29");  // gold coefficient 1.12^11
    EXPECT_EQ(P::GetShopCoinsValueByCrystals(37),
              static_cast<int>(100.f * 37 * P::GetProgressGoldCoeff() / 3.7f));
    // The check above repeats the formula and would also hold if progress had no effect; this
    // bound demands a coefficient near 3.48 (1.12^11).
    EXPECT_GT(P::GetShopCoinsValueByCrystals(37), 3400);
}

// With 9 crystals, asking for 10, a negative amount or zero is refused before any balance or event
// is touched. Spending exactly 9 is allowed and raises each event once.
TEST_F(Currency, BuyCoinsNeedsTheCrystals) {
    P::SetCrystals(9);
    int* goldEvents = Count(P::GoldChanged);
    int* crystalEvents = Count(P::CrystalsChanged);
    EXPECT_FALSE(P::BuyCoinsByCrystals(10));
    EXPECT_FALSE(P::BuyCoinsByCrystals(-5));
    EXPECT_FALSE(P::BuyCoinsByCrystals(0));
    EXPECT_EQ(*goldEvents + *crystalEvents, 0);
    EXPECT_EQ(P::GetCrystals(), 9);
    EXPECT_TRUE(P::BuyCoinsByCrystals(9));
    EXPECT_EQ(P::GetGold(), P::GetShopCoinsValueByCrystals(9));
    EXPECT_EQ(P::GetCrystals(), 0);
    EXPECT_EQ(*goldEvents, 1);
    EXPECT_EQ(*crystalEvents, 1);
    EXPECT_TRUE(P::BuyCrystalsByMoney(500));
    EXPECT_EQ(P::GetCrystals(), 500);
}

TEST_F(Currency, PremiumLastsTenYearsAndGrantsPremiumHeroes) {
    P::InitHeroesList(0, {0});
    int* activated = Count(P::PremiumActivated);
    EXPECT_FALSE(P::HavePremium());
    // The term runs from the moment of purchase and doesn't add to what remains: buying again an
    // hour later moves the end by one hour, not ten years. The product name makes no difference to
    // the length.
    P::PurchasePremium("premium_month");
    EXPECT_EQ(P::premiumEndTime, *eng::DateTime::FromParts(2040, 1, 1, 10, 0, 0));
    eng::Clock::Advance(3600);
    P::PurchasePremium("premium_year");
    EXPECT_EQ(P::premiumEndTime, *eng::DateTime::FromParts(2040, 1, 1, 11, 0, 0));
    EXPECT_EQ(*activated, 2);
    EXPECT_TRUE(P::HavePremium());
    for (const auto& h : P::heroesList)
        EXPECT_EQ(h->purchased, h->heroDbLink->id == 0 || h->heroDbLink->isPremiumChar)
            << h->heroDbLink->name;

    // Ending premium early doesn't take back the heroes it granted.
    P::DeactivatePremium();
    EXPECT_FALSE(P::HavePremium());
    for (const auto& h : P::heroesList)
        if (h->heroDbLink->isPremiumChar) {
            EXPECT_TRUE(h->purchased);
        }
}

// 2038 has no 29 February, so the ten-year term falls back to the 28th at the same time of day.
TEST_F(Currency, PremiumFromALeapDayEndsOnTheLastDayOfFebruary) {
    eng::Clock::Set(*eng::DateTime::FromParts(2028, 2, 29, 8, 0, 0));
    P::PurchasePremium("x");
    EXPECT_EQ(P::premiumEndTime, *eng::DateTime::FromParts(2038, 2, 28, 8, 0, 0));
}

TEST_F(Currency, PremiumExpiresByItself) {
    P::PurchasePremium("x");
    // The end moment is already outside the term, and no call to DeactivatePremium is needed.
    eng::Clock::Set(P::premiumEndTime);
    EXPECT_FALSE(P::HavePremium());
}

}  // namespace

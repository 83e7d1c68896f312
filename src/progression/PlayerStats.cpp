// Player state, currencies, heal kits, premium and the shop exchange.
#include "progression/PlayerStats.h"

#include "data/ItemDatabase.h"
#include "engine/base/Math.h"

namespace {
// Calendar years, as a date picker counts them: 29 February becomes 28 February in a common year.
eng::DateTime AddYears(eng::DateTime t, int years) {
    int y = t.Year() + years, m = t.Month(), d = t.Day();
    auto r = eng::DateTime::FromParts(y, m, d, t.Hour(), t.Minute(), t.Second());
    // FromParts yields nothing for a date that does not exist. 29 February 2028 plus 10 years asks
    // for 29 February 2038, which fails, so day 28 is tried. If that fails too, the result is
    // MaxValue.
    if (!r) r = eng::DateTime::FromParts(y, m, d - 1, t.Hour(), t.Minute(), t.Second());
    return r ? *r : eng::DateTime::MaxValue();
}
}  // namespace

// Writes the fields directly, so no change event is raised and writeSafePref is not called:
// screens are not told, and the stored preferences keep their values.
void PlayerStats::ResetState() {
    gold.Set(0);
    crystals.Set(0);
    premiumEndTime = eng::DateTime::MinValue();
    maxChapter = 0;
    freeCraftTry = 0;
    healKitsCount = 0;
    personalizedAdsAccepted = false;
    isTutorialFinished = false;
    interstitialWatched = 0;
    rewardedWatched = 0;
    maxAdventuresCompleted = 1;
    health = 0;
    dps = crit = critDmg = dodge = accuracy = armor = penetration = aoeResist = extraHeal = extraGold = 0;
    inventory.clear();
    heroesList.clear();
    craftingList.clear();
    skillsList.clear();
}

int PlayerStats::GetGold() {
    return gold.Get();
}

void PlayerStats::SetGold(int amount) {
    gold.Set(amount);
    GoldChanged.Raise();
}

int PlayerStats::GetCrystals() {
    return crystals.Get();
}

void PlayerStats::SetCrystals(int amount) {
    crystals.Set(amount);
    CrystalsChanged.Raise();
}

void PlayerStats::SetHealKitsCount(int count) {
    healKitsCount = count;
    HealKitCountChanged.Raise();
}

bool PlayerStats::HavePremium() {
    // The comparison is strict: premium is over at the exact moment of premiumEndTime.
    return premiumEndTime > eng::Clock::Now();
}

void PlayerStats::PurchasePremium(const std::string& /*type: reaches analytics only*/) {
    // Counts from now, not from the current end, so buying again does not add the remaining time.
    premiumEndTime = AddYears(eng::Clock::Now(), 10);
    // Reaches only heroes already in heroesList, so the list must be filled before this call.
    for (const auto& hero : heroesList)
        if (hero->heroDbLink && hero->heroDbLink->isPremiumChar) hero->purchased = true;
    PremiumActivated.Raise();
}

void PlayerStats::DeactivatePremium() {
    // An end in the past is enough for HavePremium to turn false. Heroes marked as purchased stay
    // so, and no event is raised.
    premiumEndTime = eng::Clock::Now() - eng::TimeSpan::FromDays(1);
}

int PlayerStats::GetShopCoinsValueByCrystals(int crystalsNum) {
    float coins = Config::crystalCoinsCourse * static_cast<float>(crystalsNum);
    coins = coins * GetProgressGoldCoeff();
    coins = coins / 3.7f;
    return eng::ToIntClamped(coins);
}

bool PlayerStats::BuyCoinsByCrystals(int amount) {
    // A non-positive amount would pay out negative gold and refund crystals.
    if (amount <= 0 || GetCrystals() < amount) return false;
    // Gold is credited first, so GoldChanged handlers still see the old crystal balance.
    SetGold(eng::AddClamped(GetGold(), GetShopCoinsValueByCrystals(amount)));
    SetCrystals(eng::AddClamped(GetCrystals(), -1LL * amount));
    return true;
}

// Grants the crystals without dealing with the payment, which belongs to the caller.
bool PlayerStats::BuyCrystalsByMoney(int amount) {
    SetCrystals(eng::AddClamped(GetCrystals(), amount));
    return true;
}

// Heroes and skills.
#include <algorithm>

#include "data/ItemDatabase.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "progression/PlayerStats.h"

// Entries are appended and the list is not cleared here, so a second call on a filled list would
// double the heroes. If choosedId matches no catalogue hero, none is chosen.
void PlayerStats::InitHeroesList(int choosedId, const std::vector<int>& purchasedIds) {
    for (const CharacterRef& c : ItemDatabase::Get().characters) {
        auto hero = std::make_shared<HeroItem>();
        hero->heroDbLink = c;
        hero->choosed = c->id == choosedId;
        hero->purchased = std::find(purchasedIds.begin(), purchasedIds.end(), c->id) != purchasedIds.end();
        heroesList.push_back(hero);
    }
}

void PlayerStats::ChooseHero(int id) {
    auto target = std::find_if(heroesList.begin(), heroesList.end(), [id](const HeroItemPtr& h) {
        return h->heroDbLink && h->heroDbLink->id == id;
    });
    // An unknown id would leave no hero chosen and the stats without a hero.
    if (target == heroesList.end()) {
        eng::Log::Warn("No hero with id {} to choose", id);
        return;
    }
    // The old choice is cleared only once the new hero is found, which keeps at most one hero
    // chosen and leaves the choice alone on a failed lookup.
    for (const HeroItemPtr& h : heroesList) h->choosed = false;
    (*target)->choosed = true;
    CalculateStats();
}

void PlayerStats::PurchaseHero(const HeroItemPtr& hero) {
    if (!hero || !hero->heroDbLink || hero->purchased) return;
    const CharacterDataScriptAble& h = *hero->heroDbLink;
    // Gold is tried first, then crystals, and a price of 0 rules that currency out. With 300 gold
    // and 25 crystals, a hero priced at 500 gold or 20 crystals costs 20 crystals.
    if (h.priceGold > 0 && GetGold() >= h.priceGold) {
        SetGold(eng::AddClamped(GetGold(), -1LL * h.priceGold));
    } else if (h.priceCrystals > 0 && GetCrystals() >= h.priceCrystals) {
        SetCrystals(eng::AddClamped(GetCrystals(), -1LL * h.priceCrystals));
    } else if (!(h.priceMoney > 0)) {
        return;
    }
    hero->purchased = true;
}

void PlayerStats::InitSkillsList(const std::map<int, int>& purchased) {
    for (const SkillPlateRef& plate : ItemDatabase::Get().skillPlates) {
        auto skill = std::make_shared<SkillItem>();
        skill->dbLink = plate;
        auto level = purchased.find(plate->id);
        // A plate without a saved level starts at 0, and saved ids that match no plate are
        // ignored.
        skill->currentLevel = level == purchased.end() ? 0 : level->second;
        skillsList.push_back(skill);
    }
}

void PlayerStats::UpgradeSkill(const SkillItemPtr& skill) {
    if (!skill) return;
    // The price depends on currentLevel, so it is read before the level goes up; read afterwards
    // it would be the price of the following level.
    const int price = skill->GetUpgradePrice();
    if (GetGold() < price) return;
    skill->currentLevel = eng::AddClamped(skill->currentLevel, 1);
    SetGold(eng::AddClamped(GetGold(), -1LL * price));
    CalculateStats();
}

SkillItemPtr PlayerStats::GetSkillByName(const std::string& name) {
    for (const SkillItemPtr& s : skillsList)
        if (s->dbLink && s->dbLink->name == name) return s;
    return nullptr;
}

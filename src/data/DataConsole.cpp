/*
 * Makes the game's data layer reachable from the engine's console: the tuning values, the item
 * catalogue, the level table and the numeric helpers. Plain variables are registered by address
 * and functions by pointer, while values that need converting or checking go through small lambdas
 * that translate to and from JSON. Those lambdas do their work at the time of access, so they show
 * current data rather than the state at registration. Malformed colours, vectors and grade tables
 * are refused with a ConsoleError. RegisterDataConsole runs the four registration steps, which do
 * not depend on one another.
 */
#include "data/DataConsole.h"

#include <cmath>

#include "data/Config.h"
#include "data/Fibo.h"
#include "data/Helpers.h"
#include "data/ItemDatabase.h"
#include "data/LevelStats.h"
#include "engine/console/Console.h"

namespace {

// Channels are held as 0..1 and shown as 0..255. Adding 0.5 before the cast rounds to the nearest
// whole number: 34 / 255 may come back as 33.99999, which a bare cast would cut to 33.
eng::Json ColorJson(const eng::Color& c) {
    auto byte = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    return eng::Json::array({byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

// The reverse of ColorJson, so a colour read from the console can be sent back unchanged. Alpha is
// required: an array of three is refused instead of being filled up.
eng::Color ColorFromJson(const eng::Json& j) {
    if (!j.is_array() || j.size() != 4)
        throw eng::ConsoleError("a colour is [red, green, blue, alpha] in 0..255");
    auto ch = [&](size_t i) { return j[i].get<float>() / 255.f; };
    return {ch(0), ch(1), ch(2), ch(3)};
}

eng::Vec3 Vec3FromJson(const eng::Json& j) {
    // Shape and types are checked before an element is converted, so a wrong vector is reported
    // with one message that shows the expected form.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw eng::ConsoleError("a vector is [x, y, z]");
    // The number is read as a double and compared with the limit before it is narrowed. Converting
    // a double outside float's range, such as 1e300, is undefined in C++, so a value over the
    // limit is passed to Coordinate as INFINITY instead, together with the name of its axis.
    auto c = [&](size_t i, const char* name) {
        const double v = j[i].get<double>();
        return eng::Console::Coordinate(
            std::fabs(v) <= eng::Console::kMaxCoordinate ? static_cast<float>(v) : INFINITY, name);
    };
    return {c(0, "x"), c(1, "y"), c(2, "z")};
}

// Turns a list of references into an array of the objects' contents: each element is dereferenced
// and then converted by the to_json of its type, so entries must not be null. The result is a
// copy, and changing it does not touch the catalogue.
template <class List>
eng::Json RefsJson(const List& list) {
    // Starting from an explicit array makes an empty list come out as [], where a default Json
    // would be null.
    eng::Json a = eng::Json::array();
    for (const auto& e : list) a.push_back(*e);
    return a;
}

// Each setting is listed by hand under its own name, so a new member of Config stays out of the
// console's reach until it is added here. Numbers and flags are bound by address, which works
// because they are statics that live as long as the program. The grade table and the two colours
// need a conversion and are registered as properties with a getter and a setter.
void RegisterConfig(eng::Console& c) {
    auto& k = c.Static("Config");
    k.Field("debugMode", &Config::debugMode)
        .Field("googleBuild", &Config::googleBuild)
        .Field("showInterstitialAds", &Config::showInterstitialAds)
        .Field("reviveForCrystals", &Config::reviveForCrystals)
        .Field("reviveCrystalsCost", &Config::reviveCrystalsCost)
        .Field("healKitsPromoForCrystals", &Config::healKitsPromoForCrystals)
        .Field("healKitsPromoCrystalsCost", &Config::healKitsPromoCrystalsCost)
        .Field("craftSlotsForCrystals", &Config::craftSlotsForCrystals)
        .Field("craftSlotsCrystalsCost", &Config::craftSlotsCrystalsCost)
        .Field("startCrystals", &Config::startCrystals)
        .Field("promo1CrystalsCost", &Config::promo1CrystalsCost)
        .Field("dieTimer", &Config::dieTimer)
        .Field("campaignChapterLevelsNum", &Config::campaignChapterLevelsNum)
        .Field("campaignChapterStageNum", &Config::campaignChapterStageNum)
        .Field("livesToRevive", &Config::livesToRevive)
        .Field("spawnedZombieStickyChance", &Config::spawnedZombieStickyChance)
        .Field("resurrectPlayerImmortalTime", &Config::resurrectPlayerImmortalTime)
        .Field("tutorialLasLvl", &Config::tutorialLasLvl)
        .Field("preventStarterDeathTimes", &Config::preventStarterDeathTimes)
        .Field("healthKitCooldown", &Config::healthKitCooldown)
        .Field("useHealKitWhenHpBelowPercent", &Config::useHealKitWhenHpBelowPercent)
        .Field("healKitTicks", &Config::healKitTicks)
        .Field("healKitRestoresPercent", &Config::healKitRestoresPercent)
        .Field("healKitFirstTickPercent", &Config::healKitFirstTickPercent)
        .Field("healKitAdsPromotionCount", &Config::healKitAdsPromotionCount)
        .Field("interstitialTimer", &Config::interstitialTimer)
        .Field("nextInterstitialAfterRewarded", &Config::nextInterstitialAfterRewarded)
        .Field("configDmgCoeff", &Config::configDmgCoeff)
        .Field("configHpCoeff", &Config::configHpCoeff)
        .Field("baseItemHp", &Config::baseItemHp)
        .Field("baseItemDPS", &Config::baseItemDPS)
        .Field("baseItemArmor", &Config::baseItemArmor)
        .Field("maxArmorInItem", &Config::maxArmorInItem)
        .Field("baseGoldReceiving", &Config::baseGoldReceiving)
        .Field("itemLevelDropRate", &Config::itemLevelDropRate)
        .Field("partsLevelDropRate", &Config::partsLevelDropRate)
        .Field("crystalCoinsCourse", &Config::crystalCoinsCourse)
        .Field("crystalCraftSecondsTimeCourse", &Config::crystalCraftSecondsTimeCourse)
        .Field("fortuneHealKitPercentToRestore", &Config::fortuneHealKitPercentToRestore)
        .Field("chapterHealKitPercentToRestore", &Config::chapterHealKitPercentToRestore)
        .Field("baseLevel1Dps", &Config::baseLevel1Dps)
        .Field("baseLevel1Hp", &Config::baseLevel1Hp)
        .Field("adventuresTotalLevelsWithBoss", &Config::adventuresTotalLevelsWithBoss)
        .Field("adventuresTime", &Config::adventuresTime)
        .Field("randomizeStatCoeff", &Config::randomizeStatCoeff)
        .Property(
            "gradesDropRates", [] { return eng::Json(Config::gradesDropRates); },
            [](const eng::Json& j) {
                if (!j.is_object()) throw eng::ConsoleError("gradesDropRates is an object of grade weights");
                // The weights are collected in a temporary list first. If one cannot be read as a
                // number, as in {"gray": 90, "green": "x"}, the exception leaves before the live
                // table is cleared and the old weights stay in force.
                std::vector<std::pair<std::string, float>> m;
                for (auto it = j.begin(); it != j.end(); ++it)
                    m.emplace_back(it.key(), it.value().get<float>());
                // The new object replaces the table and is not merged into it: sending {"gray":
                // 50, "blue": 50} leaves just these two grades. To change one weight, send all of
                // them.
                Config::gradesDropRates.clear();
                // Indexing the emptied map appends a grade at the end, so the table takes the
                // order in which the object was walked. This map keeps insertion order, so that
                // order stays visible to whoever iterates over it.
                for (auto& [grade, w] : m) Config::gradesDropRates[grade] = w;
            })
        .Property(
            "greenColor", [] { return ColorJson(Config::greenColor); },
            [](const eng::Json& j) { Config::greenColor = ColorFromJson(j); })
        .Property(
            "redColor", [] { return ColorJson(Config::redColor); },
            [](const eng::Json& j) { Config::redColor = ColorFromJson(j); });
}

// Console access to the catalogue. What belongs to the database object is looked up through
// Instance at each access, so this can be registered before the database exists and follows it if
// Instance changes.
void RegisterItemDatabase(eng::Console& c) {
    auto& k = c.Singleton<ItemDatabase>("ItemDatabase", [] { return ItemDatabase::Instance; });
    // Used by the read-only lists below. It turns a missing database into a console error with a
    // clear text, where following the null pointer would be undefined behaviour.
    auto db = [] {
        if (!ItemDatabase::Instance) throw eng::ConsoleError("ItemDatabase.Instance is null");
        return ItemDatabase::Instance;
    };
    k.Field("itemsTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::itemsTypes))
        .Field("gradesTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::gradesTypes))
        .Field("weaponsTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::weaponsTypes))
        .Field("armorsTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::armorsTypes))
        .Field("accessoriesTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::accessoriesTypes))
        .Field("childTypes", const_cast<std::vector<std::string>*>(&ItemDatabase::childTypes))
        .Field("cataloguePath", &ItemDatabase::cataloguePath)
        .Op("DefaultCataloguePath", &ItemDatabase::DefaultCataloguePath)
        .Op("LoadCatalogue", &ItemDatabase::LoadCatalogue)
        .Op("ParentTypeForRoll", &ItemDatabase::ParentTypeForRoll);
    using L = std::vector<InvItemRef> ItemDatabase::*;
    // Pairs a console name with a pointer to the member holding that list, so one loop can
    // register them all and a further item list needs just one more row. The type L fits lists of
    // InvItemRef only; characters, chapters and skill plates are therefore registered separately
    // below.
    const std::pair<const char*, L> lists[] = {
        {"automat", &ItemDatabase::automat},     {"pistol", &ItemDatabase::pistol},
        {"snipe", &ItemDatabase::snipe},         {"shotgun", &ItemDatabase::shotgun},
        {"filler", &ItemDatabase::filler},       {"accessory", &ItemDatabase::accessory},
        {"head", &ItemDatabase::head},           {"body", &ItemDatabase::body},
        {"legs", &ItemDatabase::legs},           {"shoes", &ItemDatabase::shoes},
        {"parts", &ItemDatabase::parts},         {"custom", &ItemDatabase::custom},
        {"allItems", &ItemDatabase::allItems},   {"allWeapons", &ItemDatabase::allWeapons},
        {"allArmors", &ItemDatabase::allArmors}, {"allAccessories", &ItemDatabase::allAccessories},
    };
    // The member pointer and db are captured by value because the table and db are locals, gone by
    // the time the console reads a list.
    for (const auto& [name, member] : lists)
        k.ReadOnly(name, [db, member] { return RefsJson(db()->*member); });
    // Names in lower case give the stored list, and the same names with a capital give what the
    // accessor method returns. Having both allows the two to be compared, so the spelling matters.
    k.ReadOnly("characters", [db] { return RefsJson(db()->characters); })
        .ReadOnly("chapters", [db] { return RefsJson(db()->chapters); })
        .ReadOnly("skillPlates", [db] { return RefsJson(db()->skillPlates); })
        .ReadOnly("Characters", [db] { return RefsJson(db()->Characters()); })
        .ReadOnly("Chapters", [db] { return RefsJson(db()->Chapters()); })
        .ReadOnly("SkillPlates", [db] { return RefsJson(db()->SkillPlates()); })
        .Op("GetItemById", &ItemDatabase::GetItemById)
        .Op("GetItemParentType",
            [](const std::string& t) -> eng::Json {
                // An empty result is reported as null, so that the console's user can tell it from
                // a type name.
                std::string p = ItemDatabase::GetItemParentType(t);
                return p.empty() ? eng::Json(nullptr) : eng::Json(p);
            })
        .Op("GetRandomItemParentType", &ItemDatabase::GetRandomItemParentType)
        .Op("GetRandomItemByType", &ItemDatabase::GetRandomItemByType)
        .Op("GetPartsItem", &ItemDatabase::GetPartsItem)
        .Op("GetGoldItem", &ItemDatabase::GetGoldItem)
        .Op("GetCrystalsItem", &ItemDatabase::GetCrystalsItem)
        .Op("ValidateIds", &ItemDatabase::ValidateIds);
}

void RegisterLevels(eng::Console& c) {
    // The level table is converted to JSON at each read and cannot be written from here. The
    // Within calls have to stay directly behind GetRandomAdventuresLevelPack, the operation whose
    // arguments they limit: the first to 0..100 and the second to 1..4.
    c.Static("LevelStats")
        .ReadOnly("dict", [] { return eng::Json(LevelStats::dict()); })
        .Op("GetLevelByName", &LevelStats::GetLevelByName)
        .Op("GetChapterMaxLevel", &LevelStats::GetChapterMaxLevel)
        .Op("GetRandomAdventuresLevelPack", &LevelStats::GetRandomAdventuresLevelPack)
        .Within(0, 0, 100)
        .Within(1, 1, 4);
}

void RegisterHelpers(eng::Console& c) {
    // Both tables are offered for reading only, and each read converts them as they are at that
    // moment.
    c.Static("Fibo")
        .ReadOnly("fiboDict", [] { return eng::Json(Fibo::fiboDict); })
        .ReadOnly("coeffs", [] { return eng::Json(Fibo::coeffs); })
        .Op("GetFibo", &Fibo::GetFibo)
        .Op("GetSkillPlateAddonalValue", &Fibo::GetSkillPlateAddonalValue);
    // Gravity is a vector, so it is exchanged as [x, y, z] in both directions. The setter converts
    // before it assigns, so a refused vector leaves the old gravity in place.
    c.Static("Helpers")
        .Property(
            "gravity",
            [] {
                return eng::Json::array({Helpers::gravity.x, Helpers::gravity.y, Helpers::gravity.z});
            },
            [](const eng::Json& j) { Helpers::gravity = Vec3FromJson(j); })
        .Op("GetDropGradeBasedOnCoeff", &Helpers::GetDropGradeBasedOnCoeff)
        .Op("GradeForRoll", &Helpers::GradeForRoll)
        .Op("SecondsToTimeLeft", &Helpers::SecondsToTimeLeft)
        .Op("KFormatDigit", &Helpers::KFormatDigit)
        .Op("Calculate10endValue", &Helpers::Calculate10endValue)
        .Op("Base64Encode", &Helpers::Base64Encode)
        .Op("Base64Decode", &Helpers::Base64Decode)
        .Op("CapitalizeEachFirstChar", &Helpers::CapitalizeEachFirstChar)
        .Op("CalculateVelocity", [](const eng::Json& target, const eng::Json& origin, float time) {
            // The helper works on vectors while the console passes JSON, so this wrapper converts
            // both points, target first and origin second, and turns the result back into an
            // array. A malformed point raises an error before the helper is called.
            eng::Vec3 v = Helpers::CalculateVelocity(Vec3FromJson(target), Vec3FromJson(origin), time);
            return eng::Json::array({v.x, v.y, v.z});
        });
}

}  // namespace

// The registered lambdas hold no references to locals of the registration functions, so they
// remain usable after this returns.
void RegisterDataConsole(eng::Console& c) {
    RegisterConfig(c);
    RegisterItemDatabase(c);
    RegisterLevels(c);
    RegisterHelpers(c);
}

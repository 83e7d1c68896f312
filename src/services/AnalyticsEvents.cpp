/*
 * Turns game events into named records with parameters and hands them on. Analytics events go
 * through Log to AnalyticsController, while the social ones of a first clear go straight to
 * AppEventsManager, so either side can drop its events without affecting the other. The campaign
 * milestones come from a table that CampaignFirstClear searches by level name. The string builders
 * at the end log nothing; they only compose values for callers to pass in as parameters.
 */
#include "services/AnalyticsEvents.h"

#include <vector>

#include "engine/base/Json.h"
#include "services/AnalyticsController.h"
#include "services/AppEventsManager.h"
#include "services/SocialSdk.h"

namespace {

// Shared exit for the analytics events below. LogEvent does the check for a loaded controller, so
// the callers need none.
void Log(const std::string& name, std::vector<AnalyticsParameter> p = {}) {
    AnalyticsController::LogEvent(name, std::move(p));
}

// Used by LevelStart, LevelEnd and PlayerDead, which keeps their keys and value types the same.
// The level id and both coefficients are sent as text, unlike the numbers in CampaignStarted, so
// they appear as strings in the JSON record.
std::vector<AnalyticsParameter> BattleParams(const std::string& playMode, int lvlId, float power,
                                             float health) {
    return {{"play_mode", playMode},
            {"lvl_id", std::to_string(lvlId)},
            {"power_coeff", eng::FloatToString(power)},
            {"health_coeff", eng::FloatToString(health)}};
}

// Picks at most one additional social event for a milestone: the completed-tutorial event or the
// unlocked-achievement event.
enum class Extra { None, Tutorial, Achievement };

// One row per rewarded level. The completed name is sent to both analytics and the social SDK, the
// reached name to analytics only, and socialLevel is the text value of the level parameter in the
// achieved-level event.
struct Milestone {
    const char* level;
    // Exclusive upper bound for the progress before the clear, in the form chapter * 100 + level.
    // For c1_5 it is 105: a progress of 104 passes, while 105 means the level was cleared before.
    int below;
    const char* completed;
    const char* reached;  // null for the early levels
    Extra extra;
    const char* socialLevel;  // null: no level-achieved event
};

// Event names count levels across chapters at thirty per chapter, while the threshold keeps the
// chapter apart: c2_30 has threshold 2 * 100 + 30 = 230 but is named level 30 + 30 = 60. Level
// names must stay unique, because the search stops at the first match.
const Milestone kMilestones[] = {
    {"c1_1", 101, "campaign_lvl_1_completed", nullptr, Extra::None, nullptr},
    {"c1_3", 103, "campaign_lvl_3_completed", nullptr, Extra::None, nullptr},
    {"c1_5", 105, "campaign_lvl_5_completed", "lvl_5_reached", Extra::Tutorial, "5"},
    {"c1_10", 110, "campaign_lvl_10_completed", "lvl_10_reached", Extra::Achievement, "10"},
    {"c1_15", 115, "campaign_lvl_15_completed", "lvl_15_reached", Extra::None, "15"},
    {"c1_30", 130, "campaign_lvl_30_completed", "lvl_30_reached", Extra::None, "30"},
    {"c2_30", 230, "campaign_lvl_60_completed", "lvl_60_reached", Extra::None, "60"},
    {"c3_30", 330, "campaign_lvl_90_completed", "lvl_90_reached", Extra::None, "90"},
};

}  // namespace

void AnalyticsEvents::LevelStart(const std::string& playMode, int lvlId, float powerCoeff,
                                 float healthCoeff) {
    Log(AnalyticsController::kEventLevelStart, BattleParams(playMode, lvlId, powerCoeff, healthCoeff));
}

void AnalyticsEvents::LevelEnd(const std::string& levelName, const std::string& playMode, int lvlId,
                               float powerCoeff, float healthCoeff) {
    auto p = BattleParams(playMode, lvlId, powerCoeff, healthCoeff);
    // The level name goes in front of the shared battle parameters; LevelStart and PlayerDead send
    // the same set without it.
    p.insert(p.begin(), AnalyticsParameter(AnalyticsController::kParameterLevelName, levelName));
    Log(AnalyticsController::kEventLevelEnd, std::move(p));
}

void AnalyticsEvents::CampaignStarted(const std::string& chapter, const std::string& weaponType,
                                      float charPower, float charHp, int charCrystals, int charGold) {
    // Power and health are stored as doubles and the crystal and gold counts as 64-bit integers,
    // so all four stay numbers in the record.
    Log("campaign_started", {{"chapter", chapter},
                             {"weapon_type", weaponType},
                             {"char_power", charPower},
                             {"char_hp", charHp},
                             {"char_crystals", charCrystals},
                             {"char_gold", charGold}});
}

void AnalyticsEvents::AdventureStarted(const std::string& lvl, float charPower, float charHp,
                                       int charCrystals, int charGold) {
    Log("adventure_started_started", {{"lvl", lvl},
                                      {"char_power", charPower},
                                      {"char_hp", charHp},
                                      {"char_crystals", charCrystals},
                                      {"char_gold", charGold}});
}

void AnalyticsEvents::FinishGame(int finishedLvlNum, const std::string& playMode, bool modeFinished,
                                 int goldReceived, int partsReceived, int itemsReceived) {
    // The level number is sent as text, but the three received amounts stay integers. The flag is
    // spelled out as yes or no because AnalyticsParameter has no bool constructor, and a bare bool
    // would be stored as the integer 0 or 1.
    Log("finish_game", {{"finished_lvl_num", std::to_string(finishedLvlNum)},
                        {"play_mode", playMode},
                        {"mode_finished", modeFinished ? "yes" : "no"},
                        {"gold_received", goldReceived},
                        {"parts_received", partsReceived},
                        {"items_received", itemsReceived}});
}

// Finds the row of the level and sends its events once the threshold allows it. Clearing c1_10
// with progress 109 passes 109 < 110, so analytics gets campaign_lvl_10_completed and
// lvl_10_reached, and the social side gets campaign_lvl_10_completed, the unlocked achievement and
// the achieved level 10. A level without a row, such as c1_2, runs through the loop and sends
// nothing.
void AnalyticsEvents::CampaignFirstClear(const std::string& levelName, int progressBefore) {
    for (const Milestone& m : kMilestones) {
        if (levelName != m.level) continue;
        // A replay of a level already cleared ends here, before either service gets an event.
        if (progressBefore >= m.below) return;
        Log(m.completed);
        // The null test is required: Log takes a std::string, which must not be built from a null
        // pointer.
        if (m.reached) Log(m.reached);
        AppEventsManager::LogAppEvent(m.completed);
        if (m.extra == Extra::Tutorial) AppEventsManager::LogAppEvent(SocialSdk::kEventCompletedTutorial);
        if (m.extra == Extra::Achievement)
            AppEventsManager::LogAppEvent(SocialSdk::kEventUnlockedAchievement);
        // Guards against null for the same reason, as the parameter's constructor copies the text
        // into a std::string.
        if (m.socialLevel)
            AppEventsManager::LogAppEvent(SocialSdk::kEventAchievedLevel,
                                          {{SocialSdk::kParameterLevel, m.socialLevel}});
        return;
    }
}

void AnalyticsEvents::PlayerDead(const std::string& playMode, int lvlId, float powerCoeff,
                                 float healthCoeff) {
    Log("player_dead", BattleParams(playMode, lvlId, powerCoeff, healthCoeff));
}

void AnalyticsEvents::DoubleGoldUsed(const std::string& finishedLvl, const std::string& playMode,
                                     bool withPremium) {
    // The premium flag follows the yes or no convention of FinishGame.
    Log("2x_gold_end_level_used", {{"finished_lvl", finishedLvl},
                                   {"play_mode", playMode},
                                   {"with_premium", withPremium ? "yes" : "no"}});
}

void AnalyticsEvents::AdsShow(const std::string& place) {
    Log("ads_show", {{"place", place}});
}
void AnalyticsEvents::ShopPurchase(const std::string& type) {
    Log("shop_purchase", {{"type", type}});
}
void AnalyticsEvents::DailyRewards(const std::string& quest) {
    Log("daily_rewards", {{"quest", quest}});
}
void AnalyticsEvents::PremiumPopupOpened(const std::string& source) {
    Log("premium_popup_opened", {{"source", source}});
}
void AnalyticsEvents::HeroPurchase(const std::string& name) {
    Log("hero_purchase", {{"name", name}});
}
void AnalyticsEvents::SkillUpped(const std::string& skill, int lvl) {
    // The skill level is passed as an int and stays a number, unlike lvl_id in the battle events.
    Log("skill_upped", {{"skill", skill}, {"lvl", lvl}});
}

void AnalyticsEvents::CraftStart(const std::string& itemType, const std::string& itemGrade, int maxLvl) {
    Log("craft_start", {{"item_type", itemType}, {"item_grade", itemGrade}, {"max_lvl", maxLvl}});
}

void AnalyticsEvents::CraftSpeedUp(const std::string& speedUpType, const std::string& itemGrade, int itemLvl,
                                   const std::string& itemType) {
    Log("craft_speed_up", {{"speed_up_type", speedUpType},
                           {"item_grade", itemGrade},
                           {"item_lvl", itemLvl},
                           {"item_type", itemType}});
}

void AnalyticsEvents::CraftOpened(int itemLvl, const std::string& itemGrade, const std::string& itemType) {
    Log("craft_opened", {{"item_lvl", itemLvl}, {"item_grade", itemGrade}, {"item_type", itemType}});
}

void AnalyticsEvents::WheelImprovedReward(const std::string& playMode, const std::string& level) {
    // The source is fixed to ads, so callers supply only the mode and the level.
    Log("wheel_improved_reward", {{"source", "ads"}, {"play_mode", playMode}, {"level", level}});
}

std::string AnalyticsEvents::StartLevelPlace(const std::string& playMode, const std::string& levelNumber) {
    // Both parts are joined as given, so an empty mode or number leaves its underscores in place.
    return "start_level_" + playMode + "_" + levelNumber;
}
std::string AnalyticsEvents::CoinsByCrystals(int crystals) {
    return "coins_by_" + std::to_string(crystals) + "crystals";
}
std::string AnalyticsEvents::CrystalsBought(int crystals) {
    return "crystals" + std::to_string(crystals);
}
std::string AnalyticsEvents::SpecialPromotion(int n) {
    // The number is not checked against the range given in the header: 0 would yield
    // special_promotion_0. Keeping to the range is up to the caller, and the same goes for
    // DailyDay.
    return "special_promotion_" + std::to_string(n);
}
std::string AnalyticsEvents::Premium(const std::string& offerType) {
    return "premium_" + offerType;
}
std::string AnalyticsEvents::DailyDay(int day) {
    return "daily_day_" + std::to_string(day);
}

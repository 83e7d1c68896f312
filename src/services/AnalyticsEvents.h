#pragma once
// The game's analytics events and social app events, by name and with their parameters. Each call logs
// only while analytics is loaded (AnalyticsController) or the social SDK is initialised (AppEventsManager);
// nothing waits for it and nothing depends on it.
#include <string>

class AnalyticsEvents {
public:
    /// The standard level-start event when a level scene starts.
    static void LevelStart(const std::string& playMode, int lvlId, float powerCoeff, float healthCoeff);
    /// The standard level-end event; levelName is chapter and level number as in the level name ("15" for
    /// "c1_5").
    static void LevelEnd(const std::string& levelName, const std::string& playMode, int lvlId,
                         float powerCoeff, float healthCoeff);
    static void CampaignStarted(const std::string& chapter, const std::string& weaponType, float charPower,
                                float charHp, int charCrystals, int charGold);
    static void AdventureStarted(const std::string& lvl, float charPower, float charHp, int charCrystals,
                                 int charGold);
    static void FinishGame(int finishedLvlNum, const std::string& playMode, bool modeFinished,
                           int goldReceived, int partsReceived, int itemsReceived);
    /// The first-clear milestones of a won campaign level: analytics and social events of the level when
    /// the progress before the clear (chapter * 100 + level) is below its threshold; nothing otherwise.
    static void CampaignFirstClear(const std::string& levelName, int progressBefore);
    static void PlayerDead(const std::string& playMode, int lvlId, float powerCoeff, float healthCoeff);
    static void DoubleGoldUsed(const std::string& finishedLvl, const std::string& playMode, bool withPremium);
    static void AdsShow(const std::string& place);
    static void ShopPurchase(const std::string& type);
    static void DailyRewards(const std::string& quest);
    static void PremiumPopupOpened(const std::string& source);
    static void HeroPurchase(const std::string& name);
    static void SkillUpped(const std::string& skill, int lvl);
    static void CraftStart(const std::string& itemType, const std::string& itemGrade, int maxLvl);
    static void CraftSpeedUp(const std::string& speedUpType, const std::string& itemGrade, int itemLvl,
                             const std::string& itemType);
    static void CraftOpened(int itemLvl, const std::string& itemGrade, const std::string& itemType);
    static void WheelImprovedReward(const std::string& playMode, const std::string& level);

    // ---- the composed "place", "type" and "quest" values ----
    /// "start_level_campaign_7"
    static std::string StartLevelPlace(const std::string& playMode, const std::string& levelNumber);
    /// "coins_by_50crystals"
    static std::string CoinsByCrystals(int crystals);
    /// "crystals500"
    static std::string CrystalsBought(int crystals);
    /// "special_promotion_1" .. "special_promotion_4"
    static std::string SpecialPromotion(int n);
    /// "premium_" + offer type
    static std::string Premium(const std::string& offerType);
    /// "daily_day_1" .. "daily_day_5"
    static std::string DailyDay(int day);
};

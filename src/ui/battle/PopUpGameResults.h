#pragma once
// The results at the end of a level, won or lost: the chapter or adventures difficulty, the stage
// progress, what the level paid, and the next steps — double the gold for an ad, the next level, the
// menu, a restart or a skip of a lost level, or the crafting tutorial. The battle director fills the
// fields before its first frame; BuildUi decides which buttons show (the template decides the rest).
#include "battle/BattlePopups.h"
#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class PopUpGameResults : public ResultsPopupView {
public:
    /// The way back to the menu has started.
    bool endClicked = false;
    /// Seconds a lost level's results ignore input after they have opened.
    float lostInputDelay = 1.f;

    eng::Ref<eng::Text> title, chapterText, chapterNumText, difficultText, completedLevelsText,
        receivedGoldText, getMoreGoldWithPremText, totalCraftPartsReceived, totalItemsReceived,
        doYouWant2xRewards, bottomGetPremiumText, getPremiumText, lvlCompletedText, lvlFailedText;
    eng::Ref<eng::GameObject> no2xRewardButton, get2xAdsRewardsButton, goMainMenuButton, getPremiumButton,
        skipAdsLvlBtn, skipFreeLvlBtn, backToMenuBtn, restartLvlBtn, nextLvlBtn, restartLvlAdventuresAdsBtn,
        startTutorialBtn;

    void ApplyDoubleRewardAdsClick();
    void No2xGoldClick();
    void NextLvlClick();
    void RestartLvlClick();
    void SkipLvlClick();
    void RestartLvlAdventuresAds();
    void EndClick();
    void DoubleAdsRewards() override;
    void PremiumActivatedCb();
    void BuildUi();

    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// A scene change was asked for by the next-level or restart button.
    bool leaving_ = false;
    eng::SubscriptionId premiumSub_ = 0;
};

#pragma once
// The start page of the menu: the way into the campaign (the next level at once, or a chapter through
// the chapter selection) and into adventures, the crafting slots with the operations that change
// progress (start, speed up, open a craft), the premium button and the daily rewards' attention marks.
// Every operation that changes progress saves at once and logs its analytics event.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class CraftItem;
class MainMenuCanvas;
class ShopPopupBlack;

class BattlePanel : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mainMenuCanvas;
    /// Parent of the popups.
    eng::Ref<eng::GameObject> mainCanvas;
    eng::Template blackBg;
    eng::Template selectChapterTemplate, adventuresPopup;
    eng::Template infoBoxFastCraft, startCraftPopup, chooseCraftCraftPopup, infoBoxCraftCraft, craft2slot;
    eng::Template premiumActivatedInfoPopup;
    /// Supplied by the daily rewards screen; the button shows only when it is.
    eng::Template dailyRewardsPopup, dailyRewards5AdsInfoBox, dailyRewards5DaysInfoBox;
    eng::Ref<eng::GameObject> activatePremiumButtonText, activePremiumText;
    eng::Ref<eng::Text> activePremiumUntilDateText;
    /// The slot widgets, index = slot id.
    std::vector<eng::Ref<CraftItem>> craftSlots;
    eng::Ref<eng::GameObject> bottomMenuBattleAttentionIcon, dailyRewardsAttentionIcon, dailyRewardsButton;
    /// Game time of the next refresh of the marks.
    float dailyRewardAttentionIconUpdateTimer = 60;
    /// The backdrop shared by the crafting popups of one flow.
    eng::Ref<eng::GameObject> lastBlack;
    /// The chapter picture and its caption, for the chapter the campaign button plays.
    eng::Ref<eng::Text> chapterTitleText, chapterStageText;
    eng::Ref<eng::GameObject> adventuresLockIcon;

    // ---- buttons ----
    /// Plays the next level of the chapter the player is in.
    void PlayCampaignClick();
    void CampaignPopUp();
    void AdventuresPopUp();
    void PremiumPopup();
    void PremiumActivatedInfoPopup();
    void DailyRewardsPopup();
    void DailyRewards5AdsInfoBox();
    void DailyRewards5DaysInfoBox();
    void InfoSubPopup();

    // ---- crafting ----
    void FastCraftPopup(int slotId);
    void StaftCraftPopup(int slotId, eng::GameObject* black);
    void Craft2SlotsPopUp(int slotId);
    void StartCraftChooseQualityPopup(const std::string& craftType, int slotId, bool trainingMode);
    void StartCraft(const std::string& grade, const std::string& type, int slotId, bool trainingMode);
    void OpenCraft(int slotId, bool trainingMode);
    void SpeedUpCraft(CraftItem& item, const std::string& type);

    void PremiumButtonSetUi();
    void UpdateBottomAttentionIcon();
    /// The chapter the campaign button plays (0-based), within the chapters of the catalogue.
    static int CurrentChapterIndex();
    /// The menu's training mode.
    bool training() const;
    CraftItem* Slot(int slotId) const;
    /// The chapter's title and the stage the campaign button starts.
    void UpdateChapterCaption();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::GameObject& Under(const eng::Template& t);
    /// A backdrop and an info box, each closing the other on a tap.
    void InfoBox(const eng::Template& box);
    eng::SubscriptionId premiumSub_ = 0;
};

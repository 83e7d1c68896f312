#pragma once
// The menu's facade, on the root canvas of "MainMenu". When first active it shows the thank-you popup
// after a premium purchase, starts the crafting tutorial for a new player (or marks it done for everyone
// past it) and asks whether an interrupted campaign level is to be continued. Each frame it runs the
// auto-save: a change schedules a save 20 s later, and changes within those 20 s move it on, so several
// changes cost one save. It also opens the chest, premium and continue-campaign popups and shows the
// floating messages of every menu screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

class CanvasHelper;
class ShopPopupBlack;

class MainMenuCanvas : public eng::Component {
public:
    /// Set before the menu is rebuilt after a premium purchase: the next menu start thanks the player.
    static inline bool needShowPremiumPurchased = false;

    eng::Template blackBg, openCasePopup, getPremiumPopup, premiumPurchasedPopup, continueCampaignPopup;
    /// The crafting tutorial's overlay.
    eng::Ref<eng::GameObject> trainingFlow;
    /// The menu runs the crafting tutorial.
    bool trainingMode = false;
    eng::Ref<CanvasHelper> _canvasHelper;
    /// Game time of the next auto-save; 0 = none scheduled.
    float nextSaveTime = 0;
    /// Seconds from a change to its auto-save.
    float saveTimer = 20;

    void SimpleMessage(const std::string& message);
    void MessageAdsNotReadyYet();
    /// Schedules the auto-save saveTimer seconds from now.
    void UpdateAutoSaveTimer();
    /// The chest-opening popup over a new backdrop, revealing li (never empty).
    void OpenCasePopup(const std::string& type, const std::vector<ItemPtr>& li, bool trainingMode);
    void GetCrystalsCoinsAnimation(const std::string& type, eng::GameObject& goPlace);
    /// The premium offer; a new backdrop when black is none.
    void OpenGetPremiumPopup(eng::GameObject* black);
    /// Grants premium and rebuilds the menu, which then thanks the player.
    void PurchasePremium(const std::string& type);
    /// "yes" continues the interrupted campaign level; any other answer discards it.
    void ContinueCampaignAction(const std::string& action);

    /// The four keys of an interrupted campaign level are all stored and read back.
    static bool HasWholeResumePoint();
    /// Deletes the resume point's keys.
    static void DropResumePoint();
    /// The question, when a whole resume point is stored; a broken one is dropped. True when asked.
    bool AskContinueCampaign();

    /// The menu canvas of the current scene, or null.
    static MainMenuCanvas* Current();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ThankForPremium();
    void TutorialCheck();
};

#pragma once
// What the battle director reads and writes on the battle popups. The popups are components of the UI
// library, which sits above the battle library; each one derives from the view below that the director
// uses, so the director fills, answers and closes them without depending on the UI library (the same
// arrangement as BattleHud). The fields are the popups' own: the director sets them right after creating
// a popup, before its first frame.
#include <string>

#include "battle/LuckyWheelItem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

/// The open and close animation of a popup (PopUpClass).
class PopupAnimation : public eng::Component {
public:
    /// The popup's dark background; a close that asks for it destroys it too.
    eng::Ref<eng::GameObject> blackBg;
    /// The buttons react: the opening animation has ended and no close has begun.
    bool buttonsActive = false;
    bool IsBussonsActive() const { return buttonsActive; }

    /// Scale 0.01, then 1.1 in 0.3 s and 1 in 0.15 s; the buttons react afterwards.
    virtual void OpenAnimated() = 0;
    /// Destroys the popup (and its background when asked) at once.
    virtual void Close(bool destroyBlack) = 0;
    /// Shrinks to 0.01 in 0.3 s, then the same as Close.
    virtual void CloseAnimated(bool destroyBlack) = 0;
};

/// The popup openers of the battle canvas (CanvasPopupHelper).
class PopupOpener : public eng::Component {
public:
    /// The crystal-pack offer over a backdrop.
    virtual void OpenGetCrystalsPopup() = 0;
    /// The special weapon offer over a backdrop; false when the canvas has no such offer.
    virtual bool OpenSpecialPromoPopup() = 0;
};

/// The death and revival popup (PopupYouDied).
class DeathPopupView : public eng::Component {
public:
    /// How a revival is paid: "crystals", "ads" or "free".
    std::string yesMode = "crystals";
    eng::Ref<PopupOpener> cph;
};

/// The level results popup (PopUpGameResults).
class ResultsPopupView : public eng::Component {
public:
    /// Campaign: the chapter id; adventures: the difficulty.
    int chapterNum = 0;
    /// Campaign: the level number; adventures: levels played in the run.
    int completedLevels = 0;
    int totalLevels = 0;
    bool isLevelCompleted = false;
    std::string difficult = "Normal";
    /// "campaign" or "adventures".
    std::string mode = "campaign";
    int receivedGold = 0;
    int totalCraftParts = 0;
    int totalItems = 0;
    bool applied2xGoldReward = false;
    int difficultLevel = 0;
    /// The level is the last of its chapter.
    bool chapterFinished = false;

    /// The doubling ad was watched: show the doubled gold (once).
    virtual void DoubleAdsRewards() = 0;
};

/// A fortune wheel stage (PopUpFortune).
class FortunePopupView : public eng::Component {
public:
    /// False: the free regular wheel; true: the improved wheel of the second stage.
    bool improvedLoot = false;
    /// This wheel's winner; none when it was declined.
    LuckyWheelItemPtr winnerItem;
    /// On the improved wheel: the first wheel's winner.
    LuckyWheelItemPtr freeTryWinnedItem;

    /// The extra-spin ad was watched: spin.
    virtual void StartFortuneAfterAds() = 0;
};

/// The premium offer (GetPremPopup).
class PremiumPopupView : public eng::Component {
public:
    /// Opened in battle: a purchase grants and closes instead of going through the menu.
    bool inGameMode = false;
    eng::Ref<eng::GameObject> black;
    /// Where it was opened (analytics).
    std::string openSource;
};

/// The heal-kit pack offered at the start of a level (PopUpHealerPack).
class HealerPackView : public eng::Component {
public:
    eng::Ref<PopupOpener> cph;
};

/// The pause popup (PopUpPause).
class PausePopupView : public eng::Component {
public:
    /// The battle canvas; the leave confirmation is created under it.
    eng::Ref<eng::GameObject> canvasToInst;
};

/// The dimming backdrop behind popups (ShopPopupBlack).
class BackdropView : public eng::Component {
public:
    /// Destroyed together with the backdrop by a tap (when closeOnClick).
    eng::Ref<eng::GameObject> closeWith;
    bool closeOnClick = false;
    /// Fades in from transparent over 0.25 s when first active.
    bool withFadeIn = true;
};

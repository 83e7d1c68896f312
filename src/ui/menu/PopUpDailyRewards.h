#pragma once
// The daily rewards popup of the battle page: free crystals for an ad every 4 hours, the daily kill and ad
// quests, and the five-day series, each on its own plate with its claim. The rules and the state are
// DailyRewards'; the popup shows and claims.
#include <array>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "ui/menu/PendingAd.h"

namespace eng {
class GameObject;
}
class BattlePanel;
class DailyRewardItem;
class MainMenuCanvas;

class PopUpDailyRewards : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mmc;
    bool buttonsActive = false;
    /// The dark background under the popup.
    eng::Ref<eng::GameObject> black;
    /// The battle panel that opened it.
    eng::Ref<BattlePanel> bp;
    eng::Ref<DailyRewardItem> questAdsCrystals, questKillZombies, questAdsChest;
    /// Day 1 to day 5.
    std::array<eng::Ref<DailyRewardItem>, 5> questDays;
    /// The pending ad reward: "QuestAdsCrystals", "QuestWatch5Ads" or empty.
    std::string nowShowingAds;

    void QuestAdsCrystalsClick();
    void QuestKill100ZombiesClick();
    void QuestWatch5AdsClick();
    /// Day id 0 to 4.
    void QuestDailyQuestClickById(int id);
    void InfoPopupDailyChest();
    void InfoPopup5Days();
    void Close(bool destroyBlack);
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoShowFailed();
    /// Puts every plate in the state of its reward.
    void SetUpPlates();

    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Message(const std::string& text);
    void Fly(const std::string& type, DailyRewardItem* from);
    void GrantFreeCrystals();
    void Claimed();
    PendingAd ad_;
    eng::SubscriptionId openedSub_ = 0;
    bool closing_ = false;
};

#pragma once
// The shop page: the two daily chests (free, and one for a rewarded ad), the super and mega chests for
// crystals, the four special promotions, gold for crystals, crystal packs and the premium status. Every
// chest and promotion ends in the chest-opening popup; purchases are saved at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"
#include "ui/menu/PendingAd.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class MainMenuCanvas;
class UiLayout;

class ShopPanel : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mc;
    eng::Template blackBg;
    eng::Template freeDailyChestInfoBox, freeDailyAdsChestInfoBox, superChestInfoBox, megaChestInfoBox;
    eng::Ref<eng::GameObject> btnBuyPremium, blockPremiumIsActive;
    eng::Ref<eng::Text> premiumActiveUntilDate;
    eng::Ref<eng::GameObject> freeDailyChestButtonGet, freeDailyChestButtonUsed, freeDailyChestInfoRedButton;
    eng::Ref<eng::GameObject> freeDailyAdsChestButtonGet, freeDailyAdsChestButtonUsed,
        freeDailyAdsChestInfoRedButton;
    eng::Ref<eng::GameObject> bottomMenuShopAttentionIcon;
    int superChestCrystalsCost = 100;
    int megaChestCrystalsCost = 190;
    /// Pending rewarded-ad key: "DailyAdsChestAds" or empty.
    std::string nowShowingAds;
    /// The buy buttons of the promotions (offers for money).
    std::vector<eng::Ref<eng::GameObject>> promoButtons;
    /// Seconds between two refreshes of the daily chests (a day may end while the shop is open).
    float refreshEvery = 60;

    void BuyFreeDailyChest();
    void StartDailyAdsChestAds();
    void BuyDailyAdsChest();
    void BuySuperChest();
    void BuyMegaChest();
    /// The buy actions of the paid promotions (1 to 4).
    void BuySpecialPromotion1();
    void BuySpecialPromotion2();
    void BuySpecialPromotion3();
    void BuySpecialPromotion4();
    void BuyCoins(int crystals, eng::GameObject& animationPlaceGo);
    /// The grant of a crystal pack.
    void BuyCrystals(int crystals, eng::GameObject& animationPlaceGo);
    void FreeDailyChestInfoBox();
    void FreeDailyAdsChestInfoBox();
    void SuperChestInfoBox();
    void MegaChestInfoBox();
    void OpenGetPremiumPopup();
    void UpdatePremiumStatusUi();
    void UpdateDailyQuestsPlatesUi();
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoShowFailed();

    /// Builds the page onto root (a page object of the menu, or a template's root).
    static ShopPanel& Build(eng::GameObject& root);
    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void Update() override;

private:
    void Message(const std::string& text);
    void InfoBox(const eng::Template& box);
    void Open(const std::string& key, const std::vector<ItemPtr>& list);
    PendingAd ad_;
    float nextRefresh_ = 0;
};

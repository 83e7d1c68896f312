/*
 * Gives out and sells the shop's goods. Build makes the panel from the menu/shop layout, fills its
 * widget fields and binds the clicks. A chest method checks its condition, takes the price or
 * marks the chest used, rolls a list of items, hands it to MainMenuCanvas to open, then saves and
 * logs. The ad chest takes two steps: StartDailyAdsChestAds shows the ad under a key, and the
 * close callback grants only for a finished ad with that key. Promotions and crystal packs are
 * bound behind a FreeOfferConfirm question.
 */
#include "ui/menu/ShopPanel.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/ChestLoot.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PromoSlider.h"
#include "ui/menu/ShopBuyCoinsForCrystals.h"
#include "ui/menu/ShopBuyCrystalsForMoney.h"
#include "ui/menu/ShopPopupBlack.h"

using WidgetState::Show;

namespace {

// Marks a pending ad as the daily chest's. It is passed to the ad when shown and compared when the
// ad closes, so both places must use this constant.
constexpr const char* kAdChestKey = "DailyAdsChestAds";

}  // namespace

void ShopPanel::Start() {
    // A canvas set from outside is kept; the current one is only the fallback.
    if (!mc) mc = MainMenuCanvas::Current();
    UpdatePremiumStatusUi();
    UpdateDailyQuestsPlatesUi();
    for (const eng::Ref<eng::GameObject>& b : promoButtons)
        if (eng::GameObject* button = b.Get()) FreeOfferConfirm::MarkUnavailable(*button);
    // The ad callbacks may come after the panel is gone, so they hold a Ref and look the panel up
    // again on each call.
    eng::Ref<ShopPanel> self(this);
    ad_.Listen(
        [self](bool finished) {
            if (ShopPanel* s = self.Get()) s->onNonSkippableVideoClosed(finished);
        },
        [self] {
            if (ShopPanel* s = self.Get()) s->onNonSkippableVideoShowFailed();
        });
    nextRefresh_ = eng::Time::unscaledTime() + refreshEvery;
}

void ShopPanel::Update() {
    // The key lives only while the shop's own ad is up.
    ad_.Watch(nowShowingAds);
    // The daily chests can become available while the page stays open, so the plates are polled
    // every refreshEvery seconds. Unscaled time keeps the poll running when game time is slowed or
    // stopped.
    if (eng::Time::unscaledTime() >= nextRefresh_) {
        nextRefresh_ = eng::Time::unscaledTime() + refreshEvery;
        UpdateDailyQuestsPlatesUi();
    }
}

void ShopPanel::Message(const std::string& text) {
    if (MainMenuCanvas* m = mc.Get()) m->SimpleMessage(text);
}

// All the chests of this panel go through here; without a canvas no case popup opens.
void ShopPanel::Open(const std::string& key, const std::vector<ItemPtr>& list) {
    if (MainMenuCanvas* m = mc.Get()) m->OpenCasePopup(key, list, false);
}

// The buy button and the active block are opposites, so one of them shows at a time. The date is
// emptied without premium, so an old one cannot linger.
void ShopPanel::UpdatePremiumStatusUi() {
    const bool premium = PlayerStats::HavePremium();
    Show(btnBuyPremium, !premium);
    Show(blockPremiumIsActive, premium);
    if (eng::Text* t = premiumActiveUntilDate.Get())
        t->text = premium ? "until " + PlayerStats::premiumEndTime.ToString() : "";
}

// Each chest shows either its get button or its used button, and the red mark follows the get
// button. This is called after a claim as well as from the poll, so a claimed chest changes at
// once.
void ShopPanel::UpdateDailyQuestsPlatesUi() {
    // 1.
    Show(bottomMenuShopAttentionIcon, false);
    // 2.
    const bool free = DailyRewards::CanShopFreeDailyChest();
    Show(freeDailyChestButtonGet, free);
    Show(freeDailyChestButtonUsed, !free);
    Show(freeDailyChestInfoRedButton, free);
    // 3.
    const bool forAd = DailyRewards::CanShopFreeDailyAdsChest();
    Show(freeDailyAdsChestButtonGet, forAd);
    Show(freeDailyAdsChestButtonUsed, !forAd);
    Show(freeDailyAdsChestInfoRedButton, forAd);
    // 4.
    const MainMenuCanvas* m = mc.Get();
    // One claimable chest is enough to light the menu icon, but not during training. With no
    // canvas the training test is skipped.
    Show(bottomMenuShopAttentionIcon, (free || forAd) && !(m && m->trainingMode));
}

// The free chest: gray parts and gold for certain, and a green item by chance. The availability
// check must stay here, since the used button calls this method too.
void ShopPanel::BuyFreeDailyChest() {
    // 1.
    if (!DailyRewards::CanShopFreeDailyChest()) {
        Message("Will Be Available Tomorrow");
        return;
    }
    // 2.
    std::vector<ItemPtr> list;
    // The draw runs from 0.01 to 1, so passing 0.6 happens in about 0.4 / 0.99, or 40 percent, of
    // openings.
    if (eng::Random::Range(0.01f, 1.f) > 0.6f) list.push_back(ChestLoot::RollItem("green"));
    // Both ends count: 3, 4 or 5 parts.
    list.push_back(ChestLoot::Parts("gray", eng::Random::RangeInclusive(3, 5)));
    list.push_back(ChestLoot::Gold(PlayerStats::GetGoldBasedOnLvlCoeff()));
    // 3.
    DailyRewards::UpdateShopFreeDailyChestUsed();
    UpdateDailyQuestsPlatesUi();
    Open("freeDailyBox", list);
    PlayerProgress::SaveProgress(true);
    // 4.
    AnalyticsEvents::DailyRewards("shop_free_daily_box");
}

// Only starts the ad; the chest itself is granted by BuyDailyAdsChest once the ad has closed as
// finished.
void ShopPanel::StartDailyAdsChestAds() {
    if (!DailyRewards::CanShopFreeDailyAdsChest()) {
        Message("Will Be Available Tomorrow");
        return;
    }
    // When the ad cannot be shown the player gets a message and no ad event is logged.
    if (!ad_.Show(nowShowingAds, kAdChestKey)) {
        if (MainMenuCanvas* m = mc.Get()) m->MessageAdsNotReadyYet();
        return;
    }
    AnalyticsEvents::AdsShow("shop_daily_chest");
}

void ShopPanel::onNonSkippableVideoClosed(bool finished) {
    // Compared before the key is cleared on the next line. Clearing comes first, whatever the
    // result, so an aborted ad leaves no claim for a later one to use up.
    const bool mine = nowShowingAds == kAdChestKey;
    nowShowingAds.clear();
    // Both parts are needed: an ad closed early earns nothing, and a finished ad of another screen
    // must not open this chest.
    if (finished && mine) BuyDailyAdsChest();
}

void ShopPanel::onNonSkippableVideoShowFailed() {
    if (nowShowingAds.empty()) return;  // another screen's ad
    Message("Video Show Failed");
    nowShowingAds.clear();
}

void ShopPanel::BuyDailyAdsChest() {
    // Checked again because time has passed since the ad began; a chest used up meanwhile is not
    // granted twice.
    if (!DailyRewards::CanShopFreeDailyAdsChest()) return;
    std::vector<ItemPtr> list;
    list.push_back(ChestLoot::RollItem("green"));
    list.push_back(ChestLoot::Parts("gray", eng::Random::RangeInclusive(3, 7)));
    list.push_back(ChestLoot::Parts("green", eng::Random::RangeInclusive(1, 3)));
    DailyRewards::UpdateCanShopFreeDailyAdsChestUsed();
    UpdateDailyQuestsPlatesUi();
    Open("freeDailyAdsBox", list);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::DailyRewards("shop_daily_ads");
}

// The price is taken before the loot is rolled, and a balance equal to the price is enough: 100
// crystals buy a chest at 100 and leave 0. The chest holds two or three green items and one blue.
void ShopPanel::BuySuperChest() {
    if (PlayerStats::GetCrystals() < superChestCrystalsCost) {
        Message("Not Enough Crystals");
        return;
    }
    PlayerStats::SetCrystals(PlayerStats::GetCrystals() - superChestCrystalsCost);
    std::vector<ItemPtr> list;
    ChestLoot::RollItems(list, "green", eng::Random::RangeInclusive(2, 3));
    list.push_back(ChestLoot::RollItem("blue"));
    // An extra purple item in about 0.2 / 0.99, or 20 percent, of chests.
    if (eng::Random::Range(0.01f, 1.f) > 0.8f) list.push_back(ChestLoot::RollItem("purple"));
    Open("superChestBox", list);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase("super_chest");
}

// Follows the same order as the super chest, with better loot: one to three blue items, one purple
// item and one to three purple parts. With 200 crystals and a price of 190, 10 are left.
void ShopPanel::BuyMegaChest() {
    if (PlayerStats::GetCrystals() < megaChestCrystalsCost) {
        Message("Not Enough Crystals");
        return;
    }
    PlayerStats::SetCrystals(PlayerStats::GetCrystals() - megaChestCrystalsCost);
    std::vector<ItemPtr> list;
    ChestLoot::RollItems(list, "blue", eng::Random::RangeInclusive(1, 3));
    list.push_back(ChestLoot::RollItem("purple"));
    list.push_back(ChestLoot::Parts("purple", eng::Random::RangeInclusive(1, 3)));
    Open("megaChestBox", list);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase("mega_chest");
}

namespace {

// The contents of one promotion: items of one grade, parts of another and an amount of crystals.
struct Promotion {
    const char* itemGrade;
    int items;
    const char* partsGrade;
    int parts;
    int crystals;
};
// The order is the promotion's number, as GrantPromotion reads row n - 1; moving a row changes
// what a button grants.
constexpr Promotion kPromotions[] = {
    {"blue", 1, "green", 20, 150},
    {"purple", 1, "blue", 20, 500},
    {"purple", 1, "purple", 30, 1350},
    {"orange", 3, "purple", 100, 7000},
};

// n must be from 1 to 4, as the table is indexed without a check. Promotion 2, for example, reads
// row 1: one purple item, 20 blue parts and 500 crystals. No price is taken here, so the question
// to the player has to come before the call.
void GrantPromotion(int n, MainMenuCanvas* m) {
    const Promotion& p = kPromotions[n - 1];
    std::vector<ItemPtr> list;
    ChestLoot::RollItems(list, p.itemGrade, p.items);
    list.push_back(ChestLoot::Parts(p.partsGrade, p.parts));
    list.push_back(ChestLoot::Crystals(p.crystals));
    if (m) m->OpenCasePopup("shopPromotionBox", list, false);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::SpecialPromotion(n));
}

}  // namespace

// These four take no arguments so that Build can keep them in one table of method pointers and
// pick by card number.
void ShopPanel::BuySpecialPromotion1() {
    GrantPromotion(1, mc.Get());
}
void ShopPanel::BuySpecialPromotion2() {
    GrantPromotion(2, mc.Get());
}
void ShopPanel::BuySpecialPromotion3() {
    GrantPromotion(3, mc.Get());
}
void ShopPanel::BuySpecialPromotion4() {
    GrantPromotion(4, mc.Get());
}

void ShopPanel::BuyCoins(int crystals, eng::GameObject& animationPlaceGo) {
    // The call both tests and pays: on false the method ends with no animation, save or purchase
    // event.
    if (!PlayerStats::BuyCoinsByCrystals(crystals)) {
        Message("Not Enough Crystals");
        return;
    }
    if (MainMenuCanvas* m = mc.Get()) m->GetCrystalsCoinsAnimation("coins", animationPlaceGo);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::CoinsByCrystals(crystals));
}

// Grants straight away, with no balance check; the pack's button asks for confirmation before
// calling this.
void ShopPanel::BuyCrystals(int crystals, eng::GameObject& animationPlaceGo) {
    PlayerStats::BuyCrystalsByMoney(crystals);
    if (MainMenuCanvas* m = mc.Get()) m->GetCrystalsCoinsAnimation("crystals", animationPlaceGo);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::CrystalsBought(crystals));
}

// Opens an info box over the canvas with a dark background. An empty box template or no canvas
// means nothing opens, while an empty background template only leaves the background out.
void ShopPanel::InfoBox(const eng::Template& box) {
    MainMenuCanvas* m = mc.Get();
    if (!m || !box) return;
    eng::Transform* canvas = &m->transform();
    eng::GameObject* black = blackBg ? &eng::Instantiate(blackBg, canvas) : nullptr;
    eng::GameObject& info = eng::Instantiate(box, canvas);
    // The two are linked both ways through closeWith, so the box and its background know each
    // other when one is closed. The box has to exist before the background can point at it.
    if (black)
        if (auto* b = black->GetComponent<ShopPopupBlack>()) {
            b->closeOnClick = true;
            b->closeWith = &info;
        }
    if (auto* c = info.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = black;
}

void ShopPanel::FreeDailyChestInfoBox() {
    InfoBox(freeDailyChestInfoBox);
}
void ShopPanel::FreeDailyAdsChestInfoBox() {
    InfoBox(freeDailyAdsChestInfoBox);
}
void ShopPanel::SuperChestInfoBox() {
    InfoBox(superChestInfoBox);
}
void ShopPanel::MegaChestInfoBox() {
    InfoBox(megaChestInfoBox);
}

void ShopPanel::OpenGetPremiumPopup() {
    if (MainMenuCanvas* m = mc.Get()) m->OpenGetPremiumPopup(nullptr);
}

namespace {

/// An info box of the shop: the title and text of the layout's settings.info entry.
eng::Template InfoTemplate(const eng::Json& entry) {
    // The strings are read now and captured by value because the template's function runs later,
    // when the box is made, and the entry is only a reference. A missing key gives an empty text.
    const std::string title = entry.value("title", std::string());
    const std::string text = entry.value("text", std::string());
    return eng::Template("ShopInfo", [title, text](eng::GameObject& root) {
        UiLayout layout(root, "menu/shop_info");
        layout.TextOf("infoTitle").text = title;
        layout.TextOf("infoText").text = text;
        root.AddComponent<PopUpClass>();
        auto& close = root.AddComponent<InfoPopupCloseOnClick>();
        layout.OnClick("closeButton", close, &InfoPopupCloseOnClick::CloseClick);
    });
}

}  // namespace

// Widgets are looked up by name, so the names here and those in the layout must match.
ShopPanel& ShopPanel::Build(eng::GameObject& root) {
    UiLayout layout(root, "menu/shop");
    auto& s = root.AddComponent<ShopPanel>();
    s.blackBg = ShopPopupBlack::MakeTemplate();
    // The same field is used for the label below and for the charge in BuySuperChest, so the shown
    // price and the taken one agree.
    s.superChestCrystalsCost = layout.Setting<int>("superChestCrystalsCost", 100);
    s.megaChestCrystalsCost = layout.Setting<int>("megaChestCrystalsCost", 190);
    const eng::Json& info = layout.settings().value("info", eng::Json::object());
    s.freeDailyChestInfoBox = InfoTemplate(info.value("freeDailyChest", eng::Json::object()));
    s.freeDailyAdsChestInfoBox = InfoTemplate(info.value("freeDailyAdsChest", eng::Json::object()));
    s.superChestInfoBox = InfoTemplate(info.value("superChest", eng::Json::object()));
    s.megaChestInfoBox = InfoTemplate(info.value("megaChest", eng::Json::object()));
    s.btnBuyPremium = &layout.Object("btnBuyPremium");
    s.blockPremiumIsActive = &layout.Object("blockPremiumIsActive");
    s.premiumActiveUntilDate = &layout.TextOf("premiumActiveUntilDate");
    s.freeDailyChestButtonGet = &layout.Object("freeDailyChestButtonGet");
    s.freeDailyChestButtonUsed = &layout.Object("freeDailyChestButtonUsed");
    s.freeDailyChestInfoRedButton = &layout.Object("freeDailyChestInfoRedButton");
    s.freeDailyAdsChestButtonGet = &layout.Object("freeDailyAdsChestButtonGet");
    s.freeDailyAdsChestButtonUsed = &layout.Object("freeDailyAdsChestButtonUsed");
    s.freeDailyAdsChestInfoRedButton = &layout.Object("freeDailyAdsChestInfoRedButton");
    layout.TextOf("superChestBuy").text = std::to_string(s.superChestCrystalsCost);
    layout.TextOf("megaChestBuy").text = std::to_string(s.megaChestCrystalsCost);
    PageScroll::Attach(layout, "shopScroll", layout.Object("shopContent"));

    layout.OnClick("btnBuyPremium", s, &ShopPanel::OpenGetPremiumPopup);
    layout.OnClick("freeDailyChestButtonGet", s, &ShopPanel::BuyFreeDailyChest);
    // The used button has the same handler on purpose: its check fails and the player is told to
    // come back tomorrow.
    layout.OnClick("freeDailyChestButtonUsed", s, &ShopPanel::BuyFreeDailyChest);
    layout.OnClick("freeDailyAdsChestButtonGet", s, &ShopPanel::StartDailyAdsChestAds);
    // As above: the used state answers with the message and starts no ad.
    layout.OnClick("freeDailyAdsChestButtonUsed", s, &ShopPanel::StartDailyAdsChestAds);
    layout.OnClick("superChestBuy", s, &ShopPanel::BuySuperChest);
    layout.OnClick("megaChestBuy", s, &ShopPanel::BuyMegaChest);
    layout.OnClick("freeDailyChestInfo", s, &ShopPanel::FreeDailyChestInfoBox);
    layout.OnClick("freeDailyAdsChestInfo", s, &ShopPanel::FreeDailyAdsChestInfoBox);
    layout.OnClick("superChestInfo", s, &ShopPanel::SuperChestInfoBox);
    layout.OnClick("megaChestInfo", s, &ShopPanel::MegaChestInfoBox);

    // The promotions: paid offers, asked first (no payment is taken) or not available while they are off.
    layout.Object("promoView").AddComponent<eng::RectMask>();
    auto& slider = layout.Object("promoSlider").AddComponent<PromoSlider>();
    slider.leftBut = &layout.Object("promoLeft");
    slider.rightBut = &layout.Object("promoRight");
    layout.OnClick("promoLeft", [ref = eng::Ref<PromoSlider>(&slider)] {
        if (PromoSlider* p = ref.Get()) p->Slide("left");
    });
    layout.OnClick("promoRight", [ref = eng::Ref<PromoSlider>(&slider)] {
        if (PromoSlider* p = ref.Get()) p->Slide("right");
    });
    // Position i - 1 in this table belongs to card i, in the same order as kPromotions.
    void (ShopPanel::*buys[])() = {&ShopPanel::BuySpecialPromotion1, &ShopPanel::BuySpecialPromotion2,
                                   &ShopPanel::BuySpecialPromotion3, &ShopPanel::BuySpecialPromotion4};
    eng::Ref<ShopPanel> self(&s);
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // Cards are added in number order, which is the order the arrows step through.
        slider.slides.push_back(&layout.Object("promoCard" + n));
        eng::GameObject& buy = layout.Object("promoBuy" + n);
        // The card's title, as the layout has it, is what the confirmation names as the offer.
        const std::string offer = layout.TextOf("promoTitle" + n).text;
        auto method = buys[i - 1];
        eng::Ref<eng::GameObject> place(&buy);
        // The handler outlives this loop, so it captures copies; the current method pointer is
        // fixed per button.
        layout.OnClick("promoBuy" + n, [self, place, offer, method] {
            if (!place || !self) return;
            // The grant runs only from this callback, and the panel is looked up again because it
            // may have closed while the question was up.
            FreeOfferConfirm::Ask(*place, offer, [self, method] {
                if (ShopPanel* shop = self.Get()) (shop->*method)();
            });
        });
        // Kept so that Start can pass these buttons to FreeOfferConfirm::MarkUnavailable.
        s.promoButtons.push_back(&buy);
    }

    // Gold for crystals.
    for (const eng::Json& offer : layout.settings().value("coinOffers", eng::Json::array())) {
        // The button's name serves twice: for the clickable object and for the text on it that
        // shows the crystal price.
        eng::GameObject& button = layout.Object(offer.at("button").get<std::string>());
        auto& c = button.AddComponent<ShopBuyCoinsForCrystals>();
        // Left out of the settings, the price is 0, whereas the button and coins names are
        // required.
        c.crystalsValue = offer.value("crystals", 0);
        c.button = &button;
        c.coinsValText = &layout.TextOf(offer.at("coins").get<std::string>());
        c.crystalsValText = &layout.TextOf(offer.at("button").get<std::string>());
        c.sp = &s;
        layout.OnClick(offer.at("button").get<std::string>(), c, &ShopBuyCoinsForCrystals::BuyCoins);
    }
    // Crystal packs.
    for (const eng::Json& pack : layout.settings().value("crystalPacks", eng::Json::array())) {
        const std::string name = pack.at("button").get<std::string>();
        eng::GameObject& button = layout.Object(name);
        auto& c = button.AddComponent<ShopBuyCrystalsForMoney>();
        c.crystalsValue = pack.value("crystals", 0);
        c.button = &button;
        c.crystalsValText = &layout.TextOf(pack.at("value").get<std::string>());
        // With the shop set here and the popup left unset, these packs are granted by
        // ShopPanel::BuyCrystals.
        c.sp = &s;
        layout.OnClick(name, c, &ShopBuyCrystalsForMoney::BuyCrystals);
    }
    return s;
}

eng::Template ShopPanel::MakeTemplate() {
    return eng::Template("ShopPanel", [](eng::GameObject& root) { Build(root); });
}

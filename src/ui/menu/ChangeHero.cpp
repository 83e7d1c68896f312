/*
 * Shows one tile per hero, and for the selected one the description, the fitting button and its
 * stats against the active hero. Build fills the references from the layout, Start makes the
 * tiles, and after that the clicks drive the page. Selecting and choosing are separate: HeroClick
 * only moves selectedChar and the page's figure, while SelectChoosed changes the active hero in
 * PlayerStats. Purchases go through PlayerStats too, and the page is then rendered again from the
 * model, so RenderSelectedCharStats is the one place that decides which button shows.
 */
#include "ui/menu/ChangeHero.h"

#include <cmath>

#include "data/Config.h"
#include "data/Helpers.h"
#include "engine/base/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/ScreensSettings.h"
#include "ui/UiLayout.h"
#include "ui/menu/CharacterItem.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/LayoutRows.h"
#include "ui/menu/MainMenuBotButton.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/SwitchPlayerSkin.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

// Null if the object, the path or the text component is missing, so callers need a single test.
eng::Text* TextAt(eng::GameObject* go, const char* path) {
    eng::Transform* t = go ? go->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}

}  // namespace

void ChangeHero::Start() {
    // 1.
    if (!mmbb) mmbb = MainMenuBotButton::Find();
    // The menu's main figure: the one of the inventory page.
    if (!playerMainSkin)
        for (SwitchPlayerSkin* s : gameObject().scene().FindObjectsOfType<SwitchPlayerSkin>(true))
            if (s != switchPlayerSkin.Get()) playerMainSkin = s;
    // 2.
    if (eng::GameObject* content = charactertsContent.Get())
        for (const HeroItemPtr& hero : PlayerStats::heroesList) {
            eng::GameObject& go = eng::Instantiate(characterItem, &content->transform());
            // The purchase analytics later log this object name as the hero.
            if (hero->heroDbLink) go.name = hero->heroDbLink->Name();
            auto* tile = go.GetComponent<CharacterItem>();
            tile->heroItem = hero;
            tile->parent = this;
            charsItemsList.push_back(tile);
        }
    // With paid offers off the button can still appear for the paid hero, but it is disabled and
    // its caption says why.
    if (eng::GameObject* nax = buyNaxCharButton.Get(); nax && !ScreensSettings::Current().paidOffers) {
        if (auto* b = nax->GetComponent<eng::Button>()) b->interactable = false;
        if (auto* caption = nax->GetComponentInChildren<eng::Text>(true))
            caption->text = FreeOfferConfirm::kNotAvailable;
    }
    // 3.
    for (const eng::Ref<CharacterItem>& t : charsItemsList)
        if (t && t->heroItem->choosed) selectedChar = t;
    // If no hero is marked as chosen, selectedChar is empty and this call returns without drawing
    // anything.
    RenderSelectedCharStats();
}

void ChangeHero::HeroClick(CharacterItem& ci) {
    // A second tap on the selected tile must not reach UnSelect below, which would clear the tile
    // that stays selected.
    if (selectedChar == &ci) return;
    if (CharacterItem* old = selectedChar.Get()) old->UnSelect();
    selectedChar = &ci;
    RenderSelectedCharStats();
    // Only this page's figure changes for a look at the hero; the menu's main figure waits for
    // SelectChoosed.
    if (SwitchPlayerSkin* skin = switchPlayerSkin.Get())
        if (ci.heroItem && ci.heroItem->heroDbLink) skin->SwitchSkin(ci.heroItem->heroDbLink->Id());
}

void ChangeHero::RenderSelectedCharStats() {
    CharacterItem* tile = selectedChar.Get();
    HeroItemPtr active = PlayerStats::GetActiveCharacter();
    // Both heroes need their data for the comparison; if anything is missing, the page keeps what
    // it showed before.
    if (!tile || !tile->heroItem || !tile->heroItem->heroDbLink || !active || !active->heroDbLink) return;
    const HeroItem& s = *tile->heroItem;
    const CharacterDataScriptAble& S = *s.heroDbLink;
    const CharacterDataScriptAble& A = *active->heroDbLink;
    // 1.
    if (eng::Text* t = charDescriptionText.Get()) t->text = S.Description();
    if (eng::Text* t = charName.Get()) t->text = S.Name();
    // 2.
    if (s.purchased) {
        // The first matching case wins: owned, paid hero, premium hero, then a hero with a price.
        // Each case sets all four buttons, because the previous selection may have left another
        // one visible.
        Show(buyPremiumButton, false);
        Show(buyButton, false);
        Show(buyNaxCharButton, false);
        // The active hero is already chosen, so it has no button at all.
        Show(selectButton, !s.choosed);
    } else if (S.Id() == paidHeroId) {
        Show(buyNaxCharButton, true);
        Show(buyButton, false);
        Show(buyPremiumButton, false);
        Show(selectButton, false);
    } else if (S.IsPremiumChar()) {
        Show(buyPremiumButton, true);
        Show(buyNaxCharButton, false);
        Show(buyButton, false);
        Show(selectButton, false);
    } else {
        Show(buyButton, true);
        Show(buyNaxCharButton, false);
        Show(buyPremiumButton, false);
        Show(selectButton, false);
        eng::Text* price = buyButtonText.Get();
        if (S.PriceCrystals() > 0) {
            Show(iconCrystal, true);
            Show(iconCoin, false);
            if (price) {
                price->text = std::to_string(S.PriceCrystals());
                // Red is only a hint that the balance is too low; the button stays usable and
                // BuyChoosedHeroClick checks the balance itself.
                price->color =
                    PlayerStats::GetCrystals() < S.PriceCrystals() ? Config::redColor : eng::Color::White();
            }
        } else if (S.PriceGold() > 0) {
            Show(iconCoin, true);
            Show(iconCrystal, false);
            if (price) {
                price->text = Helpers::KFormatDigit(S.PriceGold());
                price->color =
                    PlayerStats::GetGold() < S.PriceGold() ? Config::redColor : eng::Color::White();
            }
        } else {
            // Neither currency applies, so the money price is shown without an icon.
            Show(iconCoin, false);
            Show(iconCrystal, false);
            if (price) price->text = eng::FloatToString(S.PriceMoney());
        }
    }
    // 3.
    RenderSelectedCharSingleStat(charPowerContainer.Get(), A.Power(), S.Power());
    RenderSelectedCharSingleStat(charHpContainer.Get(), static_cast<float>(A.Health()),
                                 static_cast<float>(S.Health()));
    RenderSelectedCharSingleStat(charCritContainer.Get(), A.Crit(), S.Crit());
    RenderSelectedCharSingleStat(charCritDmgContainer.Get(), A.CritDmg(), S.CritDmg());
    RenderSelectedCharSingleStat(charDodgeContainer.Get(), A.Dodge(), S.Dodge());
    RenderSelectedCharSingleStat(charAccuracyContainer.Get(), A.Accuracy(), S.Accuracy());
    RenderSelectedCharSingleStat(charArmorContainer.Get(), A.Armor(), S.Armor());
    // Counted after the calls above, since those switch rows on and off. Seven visible rows give
    // 24 + 58 * 7 = 430 units, five give 314. A row the layout did not supply is not counted.
    if (eng::RectTransform* box = statsBox.Get()) {
        int rows = 0;
        for (const auto* row :
             {&charPowerContainer, &charHpContainer, &charCritContainer, &charCritDmgContainer,
              &charDodgeContainer, &charAccuracyContainer, &charArmorContainer})
            rows += *row && (*row)->activeSelf();
        box->sizeDelta.y = 24 + 58.f * static_cast<float>(rows);
    }
}

// Fills one row from the active hero's value and the selected hero's. From 10 to 12, the value
// reads 12 in white beside a green plus 2; from 12 to 10, it reads 10 beside a red minus 2. With
// equal values there is no difference to show, so the number itself goes into the first text.
void ChangeHero::RenderSelectedCharSingleStat(eng::GameObject* statGo, float statCurrent, float statNew) {
    if (!statGo) return;
    // 1.
    if (statNew <= 0) {
        // The row goes away when the selected hero lacks the stat, even if the active hero has it.
        statGo->SetActive(false);
        return;
    }
    // Switched back on each time, because an earlier selection may have hidden the row.
    statGo->SetActive(true);
    eng::Text* plusMinus = TextAt(statGo, "StatPlusMinus");
    eng::Text* value = TextAt(statGo, "StatPlusMinus/StatValue");
    if (!plusMinus || !value) return;
    // 2.
    const float d = statNew - statCurrent;
    if (d != 0) {
        // 3.
        value->text = eng::FloatToString(statNew);
        value->color = eng::Color::White();
        // The sign is written by hand, so the number is added without its own.
        plusMinus->text = (d > 0 ? "+" : "-") + eng::FloatToString(std::fabs(d));
        plusMinus->color = d > 0 ? Config::greenColor : Config::redColor;
    } else {
        // 4.
        plusMinus->text = eng::FloatToString(statNew);
        plusMinus->color = eng::Color::White();
        // Cleared so that the value of the previously selected hero does not remain.
        value->text.clear();
    }
}

void ChangeHero::SelectChoosed() {
    CharacterItem* tile = selectedChar.Get();
    if (!tile || !tile->heroItem || !tile->heroItem->purchased || !tile->heroItem->heroDbLink) return;
    const int id = tile->heroItem->heroDbLink->Id();
    // The model changes first: the rendering below reads the active hero and the chosen flag from
    // it, compares the stats with the new hero and hides the select button.
    PlayerStats::ChooseHero(id);
    if (SwitchPlayerSkin* skin = playerMainSkin.Get()) skin->SwitchSkin(id);
    RenderSelectedCharStats();
    // The choice is progress like any other change of the model.
    if (MainMenuCanvas* m = mmc.Get()) m->UpdateAutoSaveTimer();
}

void ChangeHero::BuyChoosedHeroClick() {
    CharacterItem* tile = selectedChar.Get();
    // An owned hero is turned away here, so a repeated click cannot pay twice.
    if (!tile || !tile->heroItem || !tile->heroItem->heroDbLink || tile->heroItem->purchased) return;
    const CharacterDataScriptAble& S = *tile->heroItem->heroDbLink;
    MainMenuCanvas* m = mmc.Get();
    if (S.PriceGold() <= 0) {
        // 1. A crystal hero: saved with the next auto-save, not at once.
        if (PlayerStats::GetCrystals() < S.PriceCrystals()) {
            if (m) m->SimpleMessage("Not Enough Crystals");
            return;
        }
        PlayerStats::PurchaseHero(tile->heroItem);
        // PurchaseHero's outcome is read from the purchased flag; if it is still unset, the tile,
        // the timer and the analytics stay untouched.
        if (!tile->heroItem->purchased) return;
        // Drawn again from the model, which now replaces the buy button with the select button.
        RenderSelectedCharStats();
        tile->SetPurchasedState();
        if (m) m->UpdateAutoSaveTimer();
    } else {
        // 2.
        if (PlayerStats::GetGold() < S.PriceGold()) {
            if (m) m->SimpleMessage("Not Enough Gold");
            return;
        }
        PlayerStats::PurchaseHero(tile->heroItem);
        if (!tile->heroItem->purchased) return;
        RenderSelectedCharStats();
        tile->SetPurchasedState();
        PlayerProgress::SaveProgress(true);
    }
    // 3.
    AnalyticsEvents::HeroPurchase(tile->gameObject().name);
}

void ChangeHero::PurchaseNaxHero() {
    // This runs from the answer to the question asked in Build, some time after the click, so the
    // tile and its purchased flag are tested again.
    CharacterItem* tile = selectedChar.Get();
    if (!tile || !tile->heroItem || tile->heroItem->purchased) return;
    PlayerStats::PurchaseHero(tile->heroItem);
    if (!tile->heroItem->purchased) return;
    tile->SetPurchasedState();
    RenderSelectedCharStats();
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::HeroPurchase(tile->gameObject().name);
}

void ChangeHero::OpenGetPremiumPopup() {
    if (MainMenuCanvas* m = mmc.Get()) m->OpenGetPremiumPopup(nullptr);
}

void ChangeHero::ToInventory() {
    if (MainMenuBotButton* b = mmbb.Get()) b->SwitchScreen(2);
}

void ChangeHero::AnimatePurchase() {
    eng::GameObject* buy = buyButton.Get();
    if (!buy) return;
    eng::Ref<ChangeHero> self(this);
    // Shrinks the buy button over 0.2 s, then swaps in the select button. The callback runs after
    // the tween, when the page may be gone, so it goes through a reference and looks up each
    // button again.
    eng::Tweens::Scale(buy->transform(), 0.01f, 0.2f)->OnComplete([self] {
        ChangeHero* h = self.Get();
        if (!h) return;
        if (eng::GameObject* b = h->buyButton.Get()) {
            b->SetActive(false);
            // The hidden button gets its full size back; otherwise it would still be tiny when
            // shown for the next hero.
            b->transform().localScale = eng::Vec3::One();
        }
        if (eng::GameObject* s = h->selectButton.Get()) {
            s->SetActive(true);
            eng::Tweens::Scale(s->transform(), 1.f, 0.2f);
        }
    });
}

// Loads the layout into root, adds the component and connects the two. The tile template and the
// tile container must be set before Start runs, since Start creates the tiles from them.
ChangeHero& ChangeHero::Build(eng::GameObject& root) {
    UiLayout layout(root, "menu/heroes");
    auto& h = root.AddComponent<ChangeHero>();
    h.characterItem = CharacterItem::MakeTemplate();
    h.charactertsContent = &layout.Object("charactertsContent");
    h.charDescriptionText = &layout.TextOf("charDescriptionText");
    h.charName = &layout.TextOf("charName");
    h.selectButton = &layout.Object("selectButton");
    h.buyButton = &layout.Object("buyButton");
    h.buyPremiumButton = &layout.Object("buyPremiumButton");
    h.buyNaxCharButton = &layout.Object("buyNaxCharButton");
    h.iconCoin = &layout.Object("iconCoin");
    h.iconCrystal = &layout.Object("iconCrystal");
    h.buyButtonText = &layout.TextOf("buyButtonText");
    h.paidHeroId = layout.Setting<int>("paidHeroId", 2);
    h.statsBox = &layout.Get<eng::RectTransform>("statsBox");
    h.switchPlayerSkin = &SwitchPlayerSkin::ShowIn(layout, "heroFigure", "HeroesPageFigure");
    // The setting is a distance down from the top, hence the minus: the default of 200 gives an
    // offset of -200.
    layout.Object("heroesArea")
        .GetComponent<eng::RectTransform>()
        ->setOffsetMax({0, -layout.Setting<float>("topBar", 200)});

    // The stat rows, one small layout each.
    const std::pair<const char*, eng::Ref<eng::GameObject>*> fields[] = {
        {"charPowerContainer", &h.charPowerContainer}, {"charHpContainer", &h.charHpContainer},
        {"charCritContainer", &h.charCritContainer},   {"charCritDmgContainer", &h.charCritDmgContainer},
        {"charDodgeContainer", &h.charDodgeContainer}, {"charAccuracyContainer", &h.charAccuracyContainer},
        {"charArmorContainer", &h.charArmorContainer}};
    // The layout's settings decide which rows exist. Each row built is matched by name to its
    // field; a field without a row stays null, and the stat rendering skips it.
    LayoutRows::Build(layout.Object("statRows"), layout.settings().value("rows", eng::Json::array()),
                      "menu/hero_stat_row", "Caption", [&](const std::string& name, eng::GameObject& row) {
                          for (const auto& [widget, field] : fields)
                              if (name == widget) *field = &row;
                      });

    layout.OnClick("selectButton", h, &ChangeHero::SelectChoosed);
    layout.OnClick("buyButton", h, &ChangeHero::BuyChoosedHeroClick);
    layout.OnClick("buyPremiumButton", h, &ChangeHero::OpenGetPremiumPopup);
    layout.OnClick("backButton", h, &ChangeHero::ToInventory);
    // The paid hero: the no-payment question first, or not available when offers for money are off.
    eng::Ref<ChangeHero> self(&h);
    eng::Ref<eng::GameObject> nax(h.buyNaxCharButton);
    // Both captures are references, since the page or the button may be gone by the time of the
    // click. The purchase happens only in the inner callback, after the question has been
    // answered.
    layout.OnClick("buyNaxCharButton", [self, nax] {
        ChangeHero* hero = self.Get();
        CharacterItem* tile = hero ? hero->selectedChar.Get() : nullptr;
        if (!tile || !tile->heroItem || !tile->heroItem->heroDbLink || !nax) return;
        FreeOfferConfirm::Ask(*nax, tile->heroItem->heroDbLink->Name(), [self] {
            if (ChangeHero* c = self.Get()) c->PurchaseNaxHero();
        });
    });
    return h;
}

eng::Template ChangeHero::MakeTemplate() {
    // Build runs on the root of each panel made from the template, so panels do not share widgets.
    return eng::Template("HeroesPanel", [](eng::GameObject& root) { Build(root); });
}

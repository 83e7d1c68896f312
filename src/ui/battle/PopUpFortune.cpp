/*
 * Runs a prize wheel from building its prizes to reporting that it has ended. Start turns the
 * level's gold into coin amounts, builds nine weighted sectors, shuffles them and makes a tile for
 * each. A spin draws the winner at once; Update then calls Step on a timer, and Step moves a
 * highlight that is pure show until its last move lands on that winner. After that, or after a
 * refusal, the popup shrinks and PopupEnd tells SceneDirector. improvedLoot selects the prize
 * table and the buttons, so it must be set before Start runs.
 */
#include "ui/battle/PopUpFortune.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/SceneDirector.h"
#include "data/Helpers.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/battle/LuckyWheelItemScript.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PopupCanAvtivatePremium.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

// One slice of the wheel. The chance bounds lie on a scale of 0 to 100, so their distance is the
// chance in percent: 28 to 40 wins about 12 draws in 100. The slices of a table must join without
// gaps or overlaps.
struct Sector {
    const char* type;
    int countMin, countMax;  // countMin < 0: a named amount (coins, crystals)
    float chanceMin, chanceMax;
};

int Roll(int lo, int hi) {
    return eng::Random::RangeInclusive(lo, hi);
}

}  // namespace

// A budget of 200 gives 100, 160 and 370 before the rounding helper. The small and big amounts
// lose their fraction first; the middle one is passed on with it.
void PopUpFortune::CoinCounts(int levelGold, int& small, int& mid, int& big) {
    const float g = static_cast<float>(levelGold);
    small = Helpers::Calculate10endValue(std::trunc(g * 0.5f));
    mid = Helpers::Calculate10endValue(g * 0.8f);
    big = Helpers::Calculate10endValue(std::trunc(g * 1.85f));
}

// Step starts this operation by name through Invoke, so the two strings must stay the same.
void PopUpFortune::Awake() {
    RegisterOp("WinnerDropAnimation", [this] { WinnerDropAnimation(); });
}

// Needs the amounts from CoinCounts first, because they are copied into the items here and later
// changes to the fields do not reach them.
void PopUpFortune::BuildLoot() {
    // Counts given as a range are rolled once per sector, both ends included.
    static const Sector regular[] = {
        {"parts-green", 3, 4, 0, 8},    {"parts-gray", 7, 8, 8, 18},    {"parts-gray", 7, 8, 18, 28},
        {"big-coin", -1, -1, 28, 40},   {"mid-coin", -1, -1, 40, 52},   {"mid-coin", -1, -1, 52, 64},
        {"small-coin", -1, -1, 64, 76}, {"small-coin", -1, -1, 76, 88}, {"small-coin", -1, -1, 88, 100},
    };
    static const Sector improved[] = {
        {"parts-green", 5, 8, 0, 10},      {"parts-gray", 9, 12, 10, 20},     {"big-coin", -1, -1, 20, 35},
        {"crystal-small", -1, -1, 35, 45}, {"crystal-small", -1, -1, 45, 55}, {"crystal-mid", -1, -1, 55, 65},
        {"heal-kit", 1, 1, 65, 70},        {"heal-kit", 1, 1, 70, 85},        {"heal-kit", 1, 1, 85, 100},
    };
    regularWheelLoot.clear();
    // Both tables need the same number of rows: with different sizes the conditional would yield a
    // pointer, which a range loop cannot walk.
    for (const Sector& s : improvedLoot ? improved : regular) {
        auto item = std::make_shared<LuckyWheelItem>();
        item->type = s.type;
        item->chanceMin = s.chanceMin;
        item->chanceMax = s.chanceMax;
        const std::string t = s.type;
        // The last branch takes every negative count that no name before it matched, so a new
        // named prize needs its own branch or it gets the middle crystal amount.
        if (s.countMin >= 0)
            item->count = Roll(s.countMin, s.countMax);
        else if (t == "big-coin")
            item->count = bigCoinCount;
        else if (t == "mid-coin")
            item->count = midCoinCount;
        else if (t == "small-coin")
            item->count = smallCoinCount;
        else if (t == "crystal-small")
            item->count = smallCrystalsCount;
        else
            item->count = midCrystalsCount;
        regularWheelLoot.push_back(item);
    }
}

void PopUpFortune::Start() {
    // 1. The spin button's resting size, and the coin prizes from the level's gold.
    if (eng::GameObject* b = goFreeButton.Get()) defaultButtonSize = b->transform().localScale;
    const SceneDirector* d = SceneDirector::Instance.Get();
    CoinCounts(d ? d->GetCalculatedLevelGoldToReceive() : 0, smallCoinCount, midCoinCount, bigCoinCount);
    // 2. The wheel's prizes.
    BuildLoot();
    // 3. The buttons: a second spin is paid with an ad or comes with premium; the first one is free.
    if (improvedLoot) {
        if (eng::Text* t = titleText.Get()) t->text = "Improved Loot!";
        if (eng::Text* t = subtitleText.Get()) t->text = "Your first prize is kept. Spin again for more!";
        if (PlayerStats::HavePremium()) {
            ShowPremiumState();
        } else {
            Show(noButton, true);
            Show(goAdsButton, true);
            Show(butGetPremium, true);
            if (eng::Text* t = activatePremiumText.Get()) t->gameObject().SetActive(true);
            Show(goFreeButton, false);
            Show(getPremiumText, false);
        }
        // Premium may be activated while this offer is open. The callback captures this, so
        // OnDestroy has to remove it.
        premiumSub_ = PlayerStats::PremiumActivated.Subscribe([this] { PremiumActivatedCb(); });
    } else {
        Show(goFreeButton, true);
        Show(getPremiumText, false);
        Show(butGetPremium, false);
        if (eng::Text* t = activatePremiumText.Get()) t->gameObject().SetActive(false);
    }
    // 4. Shuffled by a fresh random key per sector.
    std::vector<std::pair<float, LuckyWheelItemPtr>> keyed;
    for (const LuckyWheelItemPtr& item : regularWheelLoot) keyed.emplace_back(eng::Random::Value(), item);
    // The shuffle leaves the odds alone, because each item carries its own chance range. Only the
    // keys are compared, and equal keys keep the table's order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    regularWheelLoot.clear();
    for (auto& [key, item] : keyed) regularWheelLoot.push_back(item);
    // 5. A tile per prize on the wheel.
    if (eng::GameObject* grid = gridContainer.Get(); grid && itemToInst)
        for (const LuckyWheelItemPtr& item : regularWheelLoot) {
            eng::GameObject& tile = eng::Instantiate(itemToInst, &grid->transform());
            if (auto* s = tile.GetComponent<LuckyWheelItemScript>()) {
                // Item and tile are linked both ways; Step goes from the item to its tile through
                // lwScript to switch the highlight.
                s->item = item;
                item->lwScript = s;
            }
        }
    // 6. The opening animation is the popup's PopUpClass.
}

void PopUpFortune::OnDestroy() {
    if (premiumSub_) PlayerStats::PremiumActivated.Unsubscribe(premiumSub_);
    premiumSub_ = 0;
}

void PopUpFortune::ShowPremiumState() {
    Show(noButton, false);
    Show(goAdsButton, false);
    Show(goFreeButton, true);
    Show(getPremiumText, true);
    if (eng::GameObject* g = getPremiumText.Get())
        if (auto* t = g->GetComponentInChildren<eng::Text>(true)) t->text = "Premium is Active";
    Show(butGetPremium, false);
    if (eng::Text* t = activatePremiumText.Get()) t->gameObject().SetActive(false);
}

void PopUpFortune::PremiumActivatedCb() {
    ShowPremiumState();
}

// The lower bound is excluded and the upper one included: on the regular wheel a draw of exactly 8
// wins the 0 to 8 sector, and 8.01 wins the next. An empty list gives null, which Step tolerates.
LuckyWheelItemPtr PopUpFortune::WinnerFor(float r) const {
    for (const LuckyWheelItemPtr& item : regularWheelLoot)
        if (item->chanceMin < r && r <= item->chanceMax) return item;
    eng::Log::Warn("Win Error");
    return regularWheelLoot.empty() ? nullptr : regularWheelLoot.front();
}

// One spin per wheel: luckCanStart is cleared here and nothing in this class sets it again, so a
// second click ends at the guard. The time scale is restored first because the steps wait on game
// time, which would stand still at a scale of 0.
void PopUpFortune::StartFortune() {
    eng::Time::setTimeScale(1);
    if (!luckCanStart) return;
    // The winner is decided before the highlight moves.
    winnerItem = WinnerFor(eng::Random::Range(0.01f, 100.f));
    luckStarted = true;
    luckCanStart = false;
    // The button shrinks away and is then hidden, leaving no speck of it behind.
    if (eng::GameObject* b = goFreeButton.Get())
        eng::Tweens::Scale(b->transform(), 0.01f, 0.3f)->OnComplete([button = goFreeButton] {
            if (eng::GameObject* g = button.Get()) g->SetActive(false);
        });
    if (!improvedLoot) {
        const SceneDirector* d = SceneDirector::Instance.Get();
        AnalyticsEvents::WheelImprovedReward(SceneDirector::playMode,
                                             d ? d->currentLevel.name : std::string());
    }
}

void PopUpFortune::StartAdsFortune() {
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->FortuneAdsTry(this);
    Show(butGetPremium, false);
    if (eng::Text* t = activatePremiumText.Get()) t->gameObject().SetActive(false);
}

// goFreeButton is hidden while the ad is on offer, so it is shown here at its resting size for the
// player to see it shrink as in a free spin.
void PopUpFortune::StartFortuneAfterAds() {
    StartFortune();
    Show(goFreeButton, true);
    Show(noButton, false);
    Show(goAdsButton, false);
    // The shrink started by the spin goes on from full size.
    if (eng::GameObject* b = goFreeButton.Get()) b->transform().localScale = defaultButtonSize;
}

void PopUpFortune::Update() {
    if (!luckStarted || eng::Time::time() <= nextStep || currentStep >= countSteps) return;
    Step();
}

// Moves the highlight once and, on the last step, sets up the ending. The next wait is fixed
// before stepTimer grows, so a change is felt one step later: with 20 steps and 0.15 s, the waits
// before steps 16 to 20 are 0.15, 0.25, 0.35, 0.45 and 0.95 s.
void PopUpFortune::Step() {
    nextStep = eng::Time::time() + stepTimer;
    if (currentStepItem)
        if (LuckyWheelItemScript* s = currentStepItem->lwScript.Get()) s->UnSetChoosed();
    // The last step lands on the winner; the one before avoids it, the others avoid a repeat.
    LuckyWheelItemPtr next;
    const int n = static_cast<int>(regularWheelLoot.size());
    if (currentStep + 1 == countSteps || n == 0) {
        next = winnerItem;
    } else {
        // With 20 steps, step 19 keeps off the winner, or the highlight would seem to stay put on
        // step 20.
        const LuckyWheelItemPtr& avoid = currentStep + 1 == countSteps - 1 ? winnerItem : currentStepItem;
        next = regularWheelLoot[static_cast<size_t>(eng::Random::Range(0, n))];
        // The cap on redraws keeps a wheel with a single tile, where each draw is the one to
        // avoid, from looping forever.
        for (int redraw = 0; redraw < 10 && next == avoid; ++redraw)
            next = regularWheelLoot[static_cast<size_t>(eng::Random::Range(0, n))];
    }
    if (next)
        if (LuckyWheelItemScript* s = next->lwScript.Get()) s->SetChoosed();
    currentStepItem = next;
    currentStep += 1;
    const int left = countSteps - currentStep;
    if (left == 5 || left == 4 || left == 3)
        stepTimer += 0.1f;
    else if (left == 2)
        stepTimer += 0.5f;
    eng::AudioSource* sound = changeSound.Get();
    if (left > 0) {
        if (sound) sound->Play();
        return;
    }
    if (sound) {
        sound->pitch = 0.8f;
        sound->Play();
    }
    // The winning tile reaches full size 0.8 s after the landing (0.5 s wait plus 0.3 s growth),
    // just as the prize flight starts. The popup begins to shrink at 2 s and PopupEnd follows at
    // 2.3 s.
    Invoke("WinnerDropAnimation", 0.8f);
    luckStarted = false;
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->AppendInterval(0.5f);
    if (currentStepItem)
        if (LuckyWheelItemScript* s = currentStepItem->lwScript.Get()) {
            seq->Append(eng::Tweens::Scale(s->transform(), 1.2f, 0.3f));
            seq->Append(eng::Tweens::Scale(s->transform(), 1.f, 0.2f));
        }
    seq->AppendInterval(1);
    seq->Append(eng::Tweens::Scale(transform(), 0.01f, 0.3f));
    eng::Ref<PopUpFortune> self(this);
    seq->OnComplete([self] {
        if (PopUpFortune* p = self.Get()) p->PopupEnd();
    });
}

// Runs after the last step, when currentStepItem is the winner. Coins share one effect and so do
// crystals, while parts use their own type name. A heal kit matches nothing and gets no flight.
void PopUpFortune::WinnerDropAnimation() {
    if (!currentStepItem) return;
    const std::string& t = currentStepItem->type;
    std::string fly;
    if (t == "big-coin" || t == "mid-coin" || t == "small-coin")
        fly = "coins";
    else if (t == "crystal-small" || t == "crystal-mid")
        fly = "crystals";
    else if (t == "parts-green" || t == "parts-gray")
        fly = t;
    if (fly.empty()) return;
    SceneDirector* d = SceneDirector::Instance.Get();
    LuckyWheelItemScript* tile = currentStepItem->lwScript.Get();
    if (d && d->canvasHelper && tile) d->canvasHelper->GetCrystalsCoinsDropAnimation(fly, tile->gameObject());
}

// Ignored while the highlight runs. Clearing luckCanStart and switching the buttons off keeps a
// spin from starting while the popup shrinks.
void PopUpFortune::PoupNoSndTry() {
    if (declined_ || luckStarted) return;
    declined_ = true;
    luckCanStart = false;
    if (auto* anim = GetComponent<PopUpClass>()) anim->SetButtonsActive(false);
    eng::Ref<PopUpFortune> self(this);
    eng::Tweens::Scale(transform(), 0.01f, 0.3f)->OnComplete([self] {
        if (PopUpFortune* p = self.Get()) p->PopupEnd();
    });
}

// A spin and a refusal both end here, and ended_ lets just the first call reach the director.
void PopUpFortune::PopupEnd() {
    if (ended_) return;
    ended_ = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->FortuneEnded(this);
}

eng::Template PopUpFortune::MakeTemplate() {
    return eng::Template("PopUpFortune", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/fortune");
        auto& anim = root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpFortune>();
        p._popUpClass = &anim;
        p.itemToInst = LuckyWheelItemScript::MakeTemplate();
        p.gridContainer = &layout.Object("gridContainer");
        p.noButton = &layout.Object("noButton");
        p.goAdsButton = &layout.Object("goAdsButton");
        p.goFreeButton = &layout.Object("goFreeButton");
        p.getPremiumText = &layout.Object("getPremiumText");
        p.butGetPremium = &layout.Object("butGetPremium");
        p.activatePremiumText = &layout.TextOf("activatePremiumText");
        p.titleText = &layout.TextOf("title");
        p.subtitleText = &layout.TextOf("subtitle");
        p.countSteps = layout.Setting<int>("countSteps", 20);
        p.stepTimer = layout.Setting<float>("stepTimer", 0.15f);
        p.smallCrystalsCount = layout.Setting<int>("smallCrystalsCount", 10);
        p.midCrystalsCount = layout.Setting<int>("midCrystalsCount", 25);
        auto& tick = root.AddComponent<eng::AudioSource>();
        tick.clip = layout.Setting<std::string>("tickSound", "wheel_tick");
        tick.outputGroup = "GameSounds";
        p.changeSound = &tick;
        // This button serves both the free first spin and the premium second one.
        layout.OnClick("goFreeButton", p, &PopUpFortune::StartFortune);
        layout.OnClick("goAdsButton", p, &PopUpFortune::StartAdsFortune);
        layout.OnClick("noButton", p, &PopUpFortune::PoupNoSndTry);
        // No handler of this class is bound to this button; the popup learns of premium through
        // PremiumActivated.
        PopupCanAvtivatePremium::Attach(layout, "butGetPremium", "fortune_popup");
    });
}

/*
 * Runs one crafting slot as a small state machine whose state is the string in type. SetMode
 * switches the widgets for a state and clears the remembered second, so the next Update goes on to
 * refresh the timer, price and offer through RefreshCrafting. The countdown rests on the end time
 * in craftingItemLink: Update compares it with the clock and moves the slot from crafting to ready
 * by itself. Taps go through CraftClick to the panel in bp, and without a panel they do nothing.
 */
#include "ui/menu/CraftItem.h"

#include <cmath>

#include "data/Helpers.h"
#include "engine/base/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/WidgetState.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/BattleSpeedUpSize.h"

using WidgetState::Show;

namespace {

// Turns negative once the end time has passed; RefreshCrafting clamps it to 0.
double SecondsLeft(const CraftingItem& c) {
    return (c.endTime - eng::Clock::Now()).seconds;
}

}  // namespace

// False without a panel, so such a slot behaves as it does outside training.
bool CraftItem::Training() const {
    const BattlePanel* p = bp.Get();
    return p && p->training();
}

// The two tweens are started once and loop without end (-1); SetMode later only shows or hides
// their widgets. The arrow swings between its layout position and 30 less, for example y 100 and
// 70. UpdateStatus then derives the mode from craftingItemLink, so a link assigned before Start is
// picked up.
void CraftItem::Start() {
    if (eng::GameObject* arrow = waitingForCraftArrow.Get())
        if (auto* rt = arrow->GetComponent<eng::RectTransform>())
            eng::Tweens::AnchorPosY(*rt, rt->anchoredPosition().y - 30, 0.8f)
                ->SetLoops(-1, eng::LoopType::Yoyo);
    if (eng::GameObject* ready = imageReady.Get())
        eng::Tweens::Scale(ready->transform(), 1.15f, 0.8f)->SetLoops(-1, eng::LoopType::Yoyo);
    UpdateStatus();
}

// Decides from the link alone, whatever type held before. The comparison is strict, so at exactly
// endTime the slot still counts as crafting; Update uses the same test, which keeps the two in
// agreement.
void CraftItem::UpdateStatus() {
    if (!craftingItemLink)
        SetMode("waiting");
    else if (eng::Clock::Now() > craftingItemLink->endTime)
        SetMode("ready");
    else
        SetMode("crafting");
}

// Does not check the end time: an item that is already finished shows as crafting until the next
// Update turns it to ready. ci should not be null, because Update skips a crafting slot that has
// no item.
void CraftItem::SetCraftingMode(const CraftingItemPtr& ci) {
    craftingItemLink = ci;
    SetMode("crafting");
}

// Sets the widgets of all three states on each call, so any mode can follow any other. During
// training the arrow and the open-now offer stay hidden.
void CraftItem::SetMode(const std::string& mode) {
    type = mode;
    const bool waiting = mode == "waiting", crafting = mode == "crafting", ready = mode == "ready";
    const bool training = Training();
    Show(startCraftText, waiting);
    Show(waitingForCraftArrow, waiting && !training);
    Show(imageReady, ready);
    Show(textRaedyForOpen, ready);
    Show(imageCrafting, crafting);
    Show(craftTimer, crafting);
    Show(textOpenNow, crafting && !training);
    Show(textOpenNowPrice, crafting && !training);
    // Only a starting value: RefreshCrafting chooses between the speed-up and the open-now offer
    // once it knows the price. ForceUpdate below makes that happen on the next Update even if the
    // second has not changed.
    Show(speedUpContainer, false);
    if (eng::Image* plate = plateChangesColor.Get())
        plate->color = waiting ? waitingForCraftColor : craftingColor;
    ForceUpdate();
}

// Needs a non-null craftingItemLink, which Update checks before the call.
void CraftItem::RefreshCrafting() {
    const CraftingItem& c = *craftingItemLink;
    // The fraction is cut off, so 59.9 seconds show as 59, and a passed end time gives 0. The
    // timer, the price and the speed-up caption use this same number and so cannot disagree.
    const int left = static_cast<int>(std::max(0.0, SecondsLeft(c)));
    if (eng::Text* t = craftTimerText.Get()) t->text = Helpers::SecondsToTimeLeft(left);
    const int cost = PlayerStats::GetCraftCrystalsFinishCost(static_cast<float>(left));
    if (eng::Text* t = finishCrystalsCostText.Get()) t->text = std::to_string(cost);
    if (Training()) {
        Show(speedUpContainer, false);
        Show(textOpenNow, false);
        Show(textOpenNowPrice, false);
        return;
    }
    // Exactly one of the two offers shows. At a cost of 20, a player with 20 crystals sees
    // open-now and one with 19 sees the speed-up, unless the item's speed-up is already used; then
    // open-now shows even though the crystals fall short.
    const bool finishNow = PlayerStats::GetCrystals() >= cost || c.adsSpeedUpUsed;
    Show(textOpenNow, finishNow);
    Show(textOpenNowPrice, finishNow);
    Show(speedUpContainer, !finishNow);
    // The caption depends on whether one speed-up covers the time left. If it is worth 600
    // seconds, 601 left reads "Speed Up" and 600 left reads "Open Now".
    if (eng::Text* t = speedUpText.Get())
        t->text = c.GetCraftAdsSpeedUpSeconds() < left ? "Speed Up" : "Open Now";
}

void CraftItem::Update() {
    // Rounding up gives one value per second of game time: 3.2 and 3.9 both give 4, so the work
    // below runs once for that span.
    const int second = static_cast<int>(std::ceil(eng::Time::time()));
    if (second == lastSecond) return;
    lastSecond = second;
    if (type != "crafting" || !craftingItemLink) return;
    if (eng::Clock::Now() > craftingItemLink->endTime) {
        SetMode("ready");
        // SetMode has just reset lastSecond through ForceUpdate. Restoring it spares a further
        // pass on the next frame, as a ready slot has nothing to count down.
        lastSecond = second;
        return;
    }
    RefreshCrafting();
}

void CraftItem::CraftClick(int id) {
    BattlePanel* p = bp.Get();
    if (!p) return;
    if (type == "waiting") {
        p->StaftCraftPopup(id, nullptr);
    } else if (type == "crafting") {
        p->FastCraftPopup(id);
    } else if (type == "ready") {
        // The mode changes before OpenCraft runs, so whatever that call sets on this slot is not
        // overwritten afterwards. craftingItemLink is left as it is, and while it still holds the
        // finished item UpdateStatus would choose ready again.
        SetMode("waiting");
        p->OpenCraft(id, false);
    }
}

eng::Template CraftItem::MakeTemplate() {
    return eng::Template("CraftItem", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/craft_slot");
        auto& c = root.AddComponent<CraftItem>();
        const UiStyle& style = UiStyle::Get();
        c.waitingForCraftColor =
            style.ColorOf(layout.Setting<std::string>("waitingColor", "panel"), layout.name());
        c.craftingColor =
            style.ColorOf(layout.Setting<std::string>("craftingColor", "panelInset"), layout.name());
        // Pairs each member pointer with the layout widget of the same name; a further widget of
        // this kind needs a field and a row here.
        for (auto [field, name] :
             std::initializer_list<std::pair<eng::Ref<eng::GameObject> CraftItem::*, const char*>>{
                 {&CraftItem::waitingForCraftArrow, "waitingForCraftArrow"},
                 {&CraftItem::startCraftText, "startCraftText"},
                 {&CraftItem::imageReady, "imageReady"},
                 {&CraftItem::textRaedyForOpen, "textRaedyForOpen"},
                 {&CraftItem::imageCrafting, "imageCrafting"},
                 {&CraftItem::textOpenNow, "textOpenNow"},
                 {&CraftItem::textOpenNowPrice, "textOpenNowPrice"},
                 {&CraftItem::craftTimer, "craftTimer"},
                 {&CraftItem::speedUpContainer, "speedUpContainer"}})
            c.*field = &layout.Object(name);
        c.finishCrystalsCostText = &layout.TextOf("finishCrystalsCostText");
        c.craftTimerText = &layout.TextOf("craftTimerText");
        c.speedUpText = &layout.TextOf("speedUpText");
        c.plateChangesColor = &layout.Get<eng::Image>("plate");
        layout.Object("speedUpContainer").AddComponent<BattleSpeedUpSize>();
        eng::Ref<CraftItem> self(&c);
        // slotId is read at the moment of the tap, so it can be assigned after the slot is built.
        layout.OnClick("slotButton", [self] {
            if (CraftItem* s = self.Get()) s->CraftClick(s->slotId);
        });
    });
}

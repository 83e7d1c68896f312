/*
 * Switches one reward plate between its four states. Each public Set method sets all the widgets
 * the states share, not just those that differ, so the states can follow one another in any order.
 * Pulse, Progress and Shine are the common steps beneath them, and Build fills the widget fields
 * from a layout. The endless shine sequence is remembered in the weak pointer sq, so it can be
 * killed before another starts or when the plate is destroyed.
 */
#include "ui/menu/DailyRewardItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/QuestImageScaling.h"

using WidgetState::Show;

namespace {

// Turns the LayoutError of a missing widget into null, for parts that some layouts leave out.
// Other exceptions still pass through.
eng::GameObject* Optional(const UiLayout& layout, const std::string& widget) {
    try {
        return &layout.Object(widget);
    } catch (const LayoutError&) {
        return nullptr;
    }
}

}  // namespace

// The shine loops without end, so it has to be stopped here rather than run on after the plate. An
// expired sq means there is nothing to stop.
void DailyRewardItem::OnDestroy() {
    if (auto s = sq.lock()) s->Kill();
}

// Returns null if the plate, the child of that name or its Text is missing, so callers must check
// the result.
eng::Text* DailyRewardItem::Caption() const {
    eng::GameObject* plate = plateQuestOrFree.Get();
    eng::Transform* t = plate ? plate->transform().Find("TextWith2Shadows") : nullptr;
    return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}

void DailyRewardItem::Pulse(bool on) {
    for (const eng::Ref<QuestImageScaling>& ref : images)
        if (QuestImageScaling* img = ref.Get()) {
            if (on) {
                img->Enable();
            } else {
                img->Disable();
                // Disabling may catch the pulse midway, so the scale is put back to 1; otherwise
                // the picture could stay at an in-between size.
                img->transform().localScale = eng::Vec3::One();
            }
        }
}

void DailyRewardItem::Progress(int max, int current) {
    eng::Slider* bar = progressSlider.Get();
    eng::Text* text = progressText.Get();
    // A max below 1 means there is nothing to count. SetCompleted and SetDisabled pass 0 to hide
    // both widgets this way, and the early return also keeps the division below from dividing by
    // zero.
    if (max < 1) {
        if (bar) bar->gameObject().SetActive(false);
        if (text) text->gameObject().SetActive(false);
        return;
    }
    if (bar) {
        bar->gameObject().SetActive(true);
        // The bar is held between a tenth and full, while the text keeps the real counts: 0 of 10
        // draws 0.1 beside "0/10", and 12 of 10 draws a full bar beside "12/10".
        bar->SetValue(std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.1f, 1.f));
    }
    if (text) {
        text->gameObject().SetActive(true);
        text->text = std::to_string(current) + "/" + std::to_string(max);
    }
}

void DailyRewardItem::Shine(bool on) {
    // Killing comes first, so repeated calls never stack two sweeps and each early return below
    // leaves none running.
    if (auto s = sq.lock()) s->Kill();
    eng::GameObject* light = shine.Get();
    if (!light) return;
    light->SetActive(on);
    if (!on) return;
    auto* rt = light->GetComponent<eng::RectTransform>();
    auto* plate = GetComponent<eng::RectTransform>();
    if (!rt || !plate) return;
    rt->setAnchoredPosition({-60, 0});
    auto seq = eng::Tweens::NewSequence(light);
    // With a sizeDelta.x of 400 the light travels from -60 to 460 in 1.2 seconds and then rests
    // for 1.8, so a sweep starts every 3 seconds. Restart jumps back to the left instead of
    // sweeping in reverse.
    seq->Append(eng::Tweens::AnchorPosX(*rt, plate->sizeDelta.x + 60, 1.2f)).AppendInterval(1.8f);
    seq->SetLoops(-1, eng::LoopType::Restart);
    sq = seq;
}

// Makes the plate claimable; unlike GameObject::SetActive, it does not show or hide the plate
// itself. The progress stays visible if progressMax is at least 1.
void DailyRewardItem::SetActive(int progressMax, int progressCurrent) {
    state = "active";
    Pulse(true);
    Show(plateQuestOrFree, false);
    Show(plateGetIt, true);
    Progress(progressMax, progressCurrent);
    Show(imageCompleted, false);
    Show(iconCompleted, false);
    Show(imageBlackDisabled, false);
    Show(iconAttention, true);
    Shine(true);
}

void DailyRewardItem::SetInProgress(int progressMax, int progressCurrent) {
    state = "inProgress";
    Pulse(false);
    Show(plateQuestOrFree, true);
    Show(plateGetIt, false);
    Progress(progressMax, progressCurrent);
    Show(imageCompleted, false);
    Show(iconCompleted, false);
    Show(imageBlackDisabled, false);
    Show(iconAttention, false);
    Shine(false);
}

// Puts the finished look in place first; the animation only plays into it, so without it the
// result is the same at once.
void DailyRewardItem::SetCompleted(bool withAnimation) {
    state = "completed";
    Pulse(false);
    Show(plateQuestOrFree, false);
    Show(plateGetIt, false);
    Progress(0, 0);
    Show(imageCompleted, true);
    Show(iconCompleted, true);
    Show(imageBlackDisabled, false);
    Show(iconAttention, false);
    Shine(false);
    if (!withAnimation) return;
    if (eng::GameObject* cover = imageCompleted.Get())
        if (auto* img = cover->GetComponent<eng::Image>()) {
            // The present alpha is the target of the fade and must be read before it is zeroed, or
            // the cover would fade to nothing.
            const float alpha = img->color.a;
            img->color.a = 0;
            eng::Tweens::Fade(*img, alpha, 0.3f);
        }
    if (eng::GameObject* tick = iconCompleted.Get()) {
        // The tick grows from almost nothing to 1.1, a little past its size, and settles at 1
        // after 0.45 seconds in all.
        tick->transform().localScale = eng::Vec3::One() * 0.01f;
        auto seq = eng::Tweens::NewSequence(tick);
        seq->Append(eng::Tweens::Scale(tick->transform(), 1.1f, 0.3f));
        seq->Append(eng::Tweens::Scale(tick->transform(), 1.f, 0.15f));
    }
}

// The caption plate stays shown, as it does in progress, but together with the dark cover and
// without the bar or count.
void DailyRewardItem::SetDisabled() {
    state = "disabled";
    Pulse(false);
    Progress(0, 0);
    Show(plateQuestOrFree, true);
    Show(plateGetIt, false);
    Show(imageCompleted, false);
    Show(iconCompleted, false);
    Show(imageBlackDisabled, true);
    Show(iconAttention, false);
    Shine(false);
}

DailyRewardItem& DailyRewardItem::Build(eng::GameObject& root, const std::string& layoutName) {
    UiLayout layout(root, layoutName);
    auto& d = root.AddComponent<DailyRewardItem>();
    d.title = &layout.TextOf("title");
    d.images.push_back(&layout.Object("rewardImage").AddComponent<QuestImageScaling>());
    d.plateQuestOrFree = &layout.Object("plateQuestOrFree");
    d.plateGetIt = &layout.Object("plateGetIt");
    // Only the quests count their progress.
    if (eng::GameObject* bar = Optional(layout, "progressSlider")) {
        // Once a layout has the bar, progressFill and progressText are looked up without the
        // Optional guard and so must exist too. A layout without the bar leaves both fields null,
        // which Progress allows for.
        auto& slider = bar->AddComponent<eng::Slider>();
        slider.fillRect = layout.Object("progressFill").GetComponent<eng::RectTransform>();
        slider.interactable = false;
        d.progressSlider = &slider;
        d.progressText = &layout.TextOf("progressText");
    }
    d.imageCompleted = &layout.Object("imageCompleted");
    d.iconCompleted = &layout.Object("iconCompleted");
    d.imageBlackDisabled = &layout.Object("imageBlackDisabled");
    d.iconAttention = &layout.Object("iconAttention");
    d.shine = &layout.Object("shine");
    // The shine sweeps inside the plate only.
    root.AddComponent<eng::RectMask>();
    // The component belongs to root. No state has been applied yet, so the caller has to follow
    // with one of the Set methods.
    return d;
}

/*
 * Moves a row of cards sideways by whole steps. Start records where the cards stand, Slide tweens
 * them from those records, and the sliding flag blocks a new Slide until the delayed ResetSliding
 * clears it.
 */
#include "ui/menu/PromoSlider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void PromoSlider::Awake() {
    RegisterOp("ResetSliding", [this] { ResetSliding(); });
}

void PromoSlider::Start() {
    rects.clear();
    startPoses.clear();
    for (const eng::Ref<eng::GameObject>& s : slides) {
        auto* rt = s ? s->GetComponent<eng::RectTransform>() : nullptr;
        rects.push_back(rt);
        // A card without a rect still takes a slot, so both lists keep the index of slides.
        startPoses.push_back(rt ? rt->anchoredPosition().x : 0);
    }
    slideDistance = 930;
    if (!slideAudioSource) slideAudioSource = GetComponent<eng::AudioSource>();
}

void PromoSlider::Slide(const std::string& direction) {
    const int n = static_cast<int>(slides.size());
    if (sliding || n == 0) return;
    sliding = true;
    if (direction == "right")
        currentSlide = currentSlide + 1 >= n ? 0 : currentSlide + 1;
    else
        currentSlide = currentSlide - 1 < 0 ? n - 1 : currentSlide - 1;
    // Targets count from the start position, so offsets cannot add up: with currentSlide 2, a card
    // that began at 930 goes to 930 - 1860 = -930.
    for (size_t i = 0; i < rects.size(); ++i)
        if (eng::RectTransform* rt = rects[i].Get())
            eng::Tweens::AnchorPos(*rt, {startPoses[i] - slideDistance * static_cast<float>(currentSlide), 0},
                                   1.f);
    Invoke("ResetSliding", 1.f);
    if (eng::AudioSource* a = slideAudioSource.Get()) a->PlayOneShot();
}

void PromoSlider::ResetSliding() {
    sliding = false;
}

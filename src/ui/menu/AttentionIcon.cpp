/*
 * Starts an endless tween on the icon's anchored position and kills it when the component goes.
 */
#include "ui/menu/AttentionIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void AttentionIcon::Start() {
    auto* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    eng::TweenPtr t = eng::Tweens::AnchorPosY(*rt, rt->anchoredPosition().y - 20, 0.8f);
    t->SetLoops(-1, eng::LoopType::Yoyo);
    tw = t;
}

void AttentionIcon::OnDestroy() {
    // Endless loops never finish by themselves.
    if (auto t = tw.lock()) t->Kill();
}

/*
 * Moves the menu by interpolating between two stored positions, driven by t_: negative is idle, 0
 * to 1 is a glide. HideMenu and ShowMenu set the target, Update does the moving.
 */
#include "ui/menu/BottomMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void BottomMenu::Start() {
    if (!rt) rt = GetComponent<eng::RectTransform>();
    if (eng::RectTransform* r = rt.Get()) startedAncoredPos = r->anchoredPosition();
    RefreshAttention();
}

void BottomMenu::RefreshAttention() {
    for (auto& f : attentionRefreshers)
        if (f) f();
}

eng::GameObject* BottomMenu::AttentionMark(int pageId) const {
    auto it = attentionMarks.find(pageId);
    return it == attentionMarks.end() ? nullptr : it->second.Get();
}

void BottomMenu::HideMenu() {
    eng::RectTransform* r = rt.Get();
    if (!r) return;
    hidden_ = true;
    // Snaps home first, so a hide during a glide still starts from the full position.
    r->setAnchoredPosition(startedAncoredPos);
    // Its pivot is its top edge on the screen's bottom anchor: y = 0 is just out of view below.
    Glide({startedAncoredPos.x, 0});
}

void BottomMenu::ShowMenu() {
    if (!rt) return;
    hidden_ = false;
    Glide(startedAncoredPos);
}

void BottomMenu::Glide(eng::Vec2 to) {
    from_ = rt->anchoredPosition();
    to_ = to;
    t_ = 0;
}

void BottomMenu::Update() {
    eng::RectTransform* r = rt.Get();
    if (t_ < 0 || !r) return;
    t_ += eng::Time::deltaTime() / std::max(easing, 1e-3f);
    const float s = std::clamp(t_, 0.f, 1.f);
    // Smoothstep: at s = 0.5 half the way is done, at 0.2 only 0.104.
    r->setAnchoredPosition(from_ + (to_ - from_) * (s * s * (3 - 2 * s)));
    if (t_ > 1) t_ = -1;
}

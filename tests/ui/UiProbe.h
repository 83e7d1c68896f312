#pragma once
// Looking at and tapping the widgets of the current scene's UI the way a player would.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace probe {

/// A widget by name path, or null.
inline eng::GameObject* Widget(const std::string& path) {
    eng::UiSystem* ui = eng::UiSystem::Current();
    return ui ? ui->FindWidget(path) : nullptr;
}
inline bool Visible(const std::string& path) {
    eng::GameObject* w = Widget(path);
    return w && w->activeInHierarchy();
}
/// The widget's text (or its first child text), "<none>" without the widget.
inline std::string TextOf(const std::string& path) {
    eng::GameObject* w = Widget(path);
    if (!w) return "<none>";
    auto* t = w->GetComponent<eng::Text>();
    if (!t) t = w->GetComponentInChildren<eng::Text>(true);
    return t ? t->text : "<no text>";
}
/// Taps a button as the player would: only a visible, reacting, uncovered button takes it.
inline bool Tap(eng::GameObject* w) {
    if (!w || !w->activeInHierarchy()) return false;
    auto* b = w->GetComponent<eng::Button>();
    if (!b || !b->IsInteractable()) return false;
    eng::UiSystem& ui = *eng::UiSystem::Current();
    ui.Layout();
    const eng::Vec2 at = w->GetComponent<eng::RectTransform>()->ScreenRect().center();
    if (ui.HitTest(at).receiver != w) return false;
    ui.Tap(*w, at);
    return true;
}

}  // namespace probe

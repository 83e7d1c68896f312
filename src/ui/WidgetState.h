#pragma once
// Showing, hiding and captioning the widgets a screen holds by handle: a widget that is gone is passed
// over, as a screen whose template lacks a part still works.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace WidgetState {
inline void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
inline void Show(const eng::Ref<eng::Text>& t, bool on) {
    if (eng::Text* x = t.Get()) x->gameObject().SetActive(on);
}
inline void Set(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* x = t.Get()) x->text = s;
}
}  // namespace WidgetState

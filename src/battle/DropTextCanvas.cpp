/*
 * Animates a drop's label through three overlapping steps begun in Start: the text grows, the
 * whole object rises, and a delayed call fades the text. The end of the rise destroys the object,
 * so it sets the label's lifetime.
 */
#include "battle/DropTextCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

DropTextCanvas::DropTextCanvas() {
    RegisterOp("HideText", [this] { HideText(); });
}

void DropTextCanvas::Start() {
    if (!text) text = gameObject().GetComponentInChildren<eng::Text>();
    if (eng::Text* t = text.Get()) {
        // The template's scale is the label's full size; it grows in from a fiftieth of it (0.001 to 0.05).
        const eng::Vec3 full = t->transform().localScale;
        t->transform().localScale = full * (0.001f / 0.05f);
        eng::Tweens::Scale(t->transform(), full, 0.25f);
    }
    eng::Vec3 top = transform().position();
    // This is a world height, not a distance: a label created at height 1 climbs 2 units.
    top.y = 3;
    eng::Ref<eng::GameObject> self(&gameObject());
    eng::Tweens::Move(transform(), top, 5)->OnComplete([self] {
        if (auto* g = self.Get()) eng::Destroy(*g);
    });
    Invoke("HideText", 2);
}

// Called 2 s in, it leaves the text invisible at about 2.25 s, while the object lives on until the
// 5 s rise ends.
void DropTextCanvas::HideText() {
    if (eng::Text* t = text.Get()) eng::Tweens::Fade(*t, 0, 0.25f);
}

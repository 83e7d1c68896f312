/*
 * Shows a short text that grows in, holds, shrinks and destroys its own object. The text field has
 * to be filled before Start, which copies it to the label once.
 */
#include "ui/menu/SimpleMessagePopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

void SimpleMessagePopup::Start() {
    if (!textToChange) textToChange = gameObject().GetComponentInChildren<eng::Text>();
    if (eng::Text* t = textToChange.Get()) t->text = text;
    eng::Transform& tr = transform();
    tr.localScale = eng::Vec3::One() * 0.01f;
    // The scale sequence takes 0.25 + 0.8 + 0.25 = 1.3 s, so the text has shrunk just before the
    // object goes at 1.35 s.
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->Append(eng::Tweens::Scale(tr, 1.f, 0.25f))
        .AppendInterval(0.8f)
        .Append(eng::Tweens::Scale(tr, 0.01f, 0.25f));
    eng::Tweens::Scale(tr, 1.f, 0.2f);
    if (auto* rt = GetComponent<eng::RectTransform>()) {
        eng::Ref<eng::GameObject> self(&gameObject());
        eng::Tweens::AnchorPosY(*rt, 200, 1.35f)->SetEase(eng::Ease::Linear).OnComplete([self] {
            if (eng::GameObject* g = self.Get()) eng::Destroy(*g);
        });
    } else {
        // Without a RectTransform there is nothing to raise, but the message lives equally long.
        eng::Destroy(gameObject(), 1.35f);
    }
}

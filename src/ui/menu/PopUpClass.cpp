/*
 * Runs a popup's life as a chain of tweens on its own game object. Awake makes it tiny and inert,
 * Start plays the opening, and the last callback enables the buttons and raises Opened. Once a
 * close has begun, closing_ stays true, so late opening callbacks do nothing and the popup cannot
 * be reopened.
 */
#include "ui/menu/PopUpClass.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"

void PopUpClass::Awake() {
    eng::CanvasGroup* g = GetComponent<eng::CanvasGroup>();
    group_ = g ? g : &gameObject().AddComponent<eng::CanvasGroup>();
    // Small from the first drawn frame: the popup opens in its first frame after creation.
    transform().localScale = eng::Vec3::One() * 0.01f;
    SetButtonsActive(false);
}

void PopUpClass::Start() {
    OpenAnimated();
}

void PopUpClass::SetButtonsActive(bool on) {
    buttonsActive = on;
    if (eng::CanvasGroup* g = group_.Get()) g->interactable = on;
}

void PopUpClass::OpenAnimated() {
    if (closing_) return;
    SetButtonsActive(false);
    eng::Transform& t = transform();
    eng::Tweens::Kill(&gameObject());
    t.localScale = eng::Vec3::One() * 0.01f;
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->Append(eng::Tweens::Scale(t, 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(t, 1.f, 0.15f));
    eng::Ref<PopUpClass> self(this);
    seq->AppendCallback([self] {
        PopUpClass* p = self.Get();
        if (!p || p->closing_) return;
        if (p->inertAfterOpen <= 0) {
            p->SetButtonsActive(true);
            p->Opened.Raise();
            return;
        }
        // The wait has its own sequence and so needs its own SetUpdate. It runs on the popup's
        // object, as the opening does, so the Kill in CloseAnimated covers it too.
        auto wait = eng::Tweens::NewSequence(&p->gameObject());
        wait->AppendInterval(p->inertAfterOpen);
        wait->AppendCallback([self] {
            if (PopUpClass* q = self.Get(); q && !q->closing_) {
                q->SetButtonsActive(true);
                q->Opened.Raise();
            }
        });
        wait->SetUpdate(p->unscaledTime);
    });
    seq->SetUpdate(unscaledTime);
}

void PopUpClass::Close(bool destroyBlack) {
    // No early return on closing_ here: CloseAnimated has already set it when its shrink ends in
    // this call.
    closing_ = true;
    SetButtonsActive(false);
    if (eng::GameObject* black = blackBg.Get(); black && destroyBlack) eng::Destroy(*black);
    eng::Destroy(gameObject());
}

void PopUpClass::CloseAnimated(bool destroyBlack) {
    if (closing_) return;
    closing_ = true;
    SetButtonsActive(false);
    eng::Transform& t = transform();
    // Stops a running opening first, or two tweens would write the scale at once.
    eng::Tweens::Kill(&gameObject());
    eng::TweenPtr shrink = eng::Tweens::Scale(t, 0.01f, 0.3f);
    shrink->SetUpdate(unscaledTime);
    eng::Ref<PopUpClass> self(this);
    shrink->OnComplete([self, destroyBlack] {
        if (PopUpClass* p = self.Get()) p->Close(destroyBlack);
    });
}

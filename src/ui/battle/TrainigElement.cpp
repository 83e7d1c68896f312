/*
 * Plays the scale animations of a tutorial element: a pop-in, an optional endless pulse, and a
 * shrink. Opening and closing each kill the object's running tweens first, so two animations never
 * fight over the scale.
 */
#include "ui/battle/TrainigElement.h"

#include "engine/core/GameObject.h"

void TrainigElement::Start() {
    if (animateOnOpen) OpenAnimated();
}

void TrainigElement::OpenAnimated() {
    eng::Tweens::Kill(&gameObject());
    transform().localScale = eng::Vec3::One() * 0.01f;
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->Append(eng::Tweens::Scale(transform(), 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(transform(), 1.f, 0.15f));
    eng::Ref<TrainigElement> self(this);
    // The pulse starts only after the pop-in, so it swings between 1 and yoyoAnimationSize.
    seq->AppendCallback([self] {
        TrainigElement* e = self.Get();
        if (!e || !e->animateYoYo) return;
        eng::TweenPtr pulse = eng::Tweens::Scale(e->transform(), e->yoyoAnimationSize, 0.5f);
        pulse->SetLoops(-1, eng::LoopType::Yoyo);
        e->yoyoSeq = pulse;
    });
    openSeq = seq;
}

void TrainigElement::CloseAnimated(bool /*destroyBlack*/) {
    eng::Tweens::Kill(&gameObject());
    closeSeq = eng::Tweens::Scale(transform(), 0.01f, 0.3f);
}

void TrainigElement::OnDestroy() {
    // lock() gives null for a tween that is already gone, so only live ones are killed.
    for (auto* w : {&openSeq, &yoyoSeq, &closeSeq})
        if (auto t = w->lock()) t->Kill();
}

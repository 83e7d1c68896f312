/*
 * Keeps a looping grow-and-shrink sequence behind a weak pointer: built on demand, then played,
 * paused or killed.
 */
#include "ui/menu/QuestImageScaling.h"

#include "engine/core/GameObject.h"

void QuestImageScaling::Make() {
    // Both Start and Enable come here; a live sequence is kept, so two never scale the same
    // picture.
    if (!sq.expired()) return;
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->Append(eng::Tweens::Scale(transform(), 1.1f, 0.8f));
    seq->Append(eng::Tweens::Scale(transform(), 1.f, 0.8f));
    seq->SetLoops(-1, eng::LoopType::Restart);
    sq = seq;
}

void QuestImageScaling::Start() {
    Make();
}

void QuestImageScaling::Enable() {
    Make();
    if (auto s = sq.lock()) s->Play();
}

void QuestImageScaling::Disable() {
    if (auto s = sq.lock()) s->Pause();
}

void QuestImageScaling::OnDestroy() {
    if (auto s = sq.lock()) s->Kill();
}

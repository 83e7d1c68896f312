#include "ui/menu/ClockRotator.h"

#include "engine/core/GameObject.h"

void ClockRotator::Start() {
    eng::GameObject* hand = str.Get();
    if (!hand) return;
    auto seq = eng::Tweens::NewSequence(hand);
    for (float z : {-90.f, -180.f, -270.f, -360.f}) {
        seq->Append(eng::Tweens::LocalRotate(hand->transform(), {0, 0, z}, 0.5f));
        seq->AppendInterval(0.5f);
    }
    seq->SetLoops(-1, eng::LoopType::Restart);
    sq = seq;
}

void ClockRotator::OnDestroy() {
    if (auto s = sq.lock()) s->Kill();
}

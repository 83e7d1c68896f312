#include "ui/menu/Pulse.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

void MenuPulse::Start(eng::Transform& t, float size, float seconds) {
    eng::TweenPtr p = eng::Tweens::Scale(t, size, seconds);
    p->SetLoops(-1, eng::LoopType::Yoyo);
}

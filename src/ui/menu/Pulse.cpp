/*
 * Starts one scale tween with endless Yoyo loops, so each pass reverses the one before.
 */
#include "ui/menu/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

void MenuPulse::Start(eng::Transform& t, float size, float seconds) {
    eng::TweenPtr p = eng::Tweens::Scale(t, size, seconds);
    p->SetLoops(-1, eng::LoopType::Yoyo);
}

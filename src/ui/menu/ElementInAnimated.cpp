/*
 * Plays one swell on its own transform, forcing the scale to 1 first, so a different layout scale
 * is lost.
 */
#include "ui/menu/ElementInAnimated.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

void ElementInAnimated::Start() {
    eng::Transform& t = transform();
    t.localScale = eng::Vec3::One();
    auto seq = eng::Tweens::NewSequence(&gameObject());
    seq->Append(eng::Tweens::Scale(t, 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(t, 1.f, 0.3f));
}

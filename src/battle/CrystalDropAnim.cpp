/*
 * Throws the object along a random arc while its image fades, then destroys it. Start picks one
 * duration that times both tweens, and the end of the jump triggers the destruction.
 */
#include "battle/CrystalDropAnim.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void CrystalDropAnim::Start() {
    const float d = eng::Random::Range(0.75f, 0.95f);
    eng::Ref<eng::GameObject> self(&gameObject());
    if (auto* rt = GetComponent<eng::RectTransform>()) {
        const eng::Vec2 from = rt->anchoredPosition();
        const eng::Vec2 to{from.x + eng::Random::Range(-300.f, 300.f),
                           from.y + eng::Random::Range(-200.f, -50.f)};
        const float height = eng::Random::Range(200.f, 275.f);
        eng::Ref<eng::RectTransform> rect(rt);
        // The setter never writes this back, so the tween reads 0 as its start and runs to 1.
        float progress = 0;
        jumpTween = eng::Tweens::Float(
            &gameObject(), [progress]() mutable { return progress; },
            [rect, from, to, height](const float& t) {
                // One arc: the straight path lifted by a parabola peaking at `height` halfway.
                if (auto* r = rect.Get())
                    r->setAnchoredPosition({from.x + (to.x - from.x) * t,
                                            from.y + (to.y - from.y) * t + height * 4 * t * (1 - t)});
            },
            1, d);
        jumpTween->SetEase(eng::Ease::Linear).OnComplete([self] {
            if (auto* g = self.Get()) eng::Destroy(*g);
        });
    }
    if (auto* img = GetComponent<eng::Image>())
        fadeTween = eng::Tweens::ColorTo(*img, eng::Color{1, 1, 1, 0}, 0.2f);
    // The fade ends 0.1 s before landing: with d = 0.8 it runs from 0.5 to 0.7.
    if (fadeTween) fadeTween->SetDelay(std::max(0.f, d - 0.3f));
}

// Stops both tweens if the object goes early, so neither keeps running for a destroyed target.
void CrystalDropAnim::OnDestroy() {
    if (jumpTween) jumpTween->Kill();
    if (fadeTween) fadeTween->Kill();
}

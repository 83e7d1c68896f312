/*
 * Plays one particle effect for two reasons: Telegraph runs it once for the time left until a blow
 * lands, and Update loops it while the zombie aims. The loop flag tells the two apart, so the end
 * of an aim does not cut a wind-up short.
 */
#include "enemies/AttackTelegraph.h"

#include <string>

#include "enemies/ZombieMeele.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace {

bool Lands(const std::string& function) {
    return function == "fire" || function == "attackDamage" || function == "Hook" ||
           function == "DistanceShot";
}

}  // namespace

void AttackTelegraph::Awake() {
    RegisterOp("Telegraph", [this] { Telegraph(); });
}

void AttackTelegraph::Start() {
    zm = GetComponent<ZombieMeele>();
    if (tell) tell->Stop();
}

void AttackTelegraph::Telegraph() {
    if (!tell || (zm && !zm->IsAlive())) return;
    // The wind-up lasts from here to the clip's next event that lands.
    float lead = 0.5f;
    if (auto* anim = GetComponent<eng::Animator>(); anim && anim->controller()) {
        const eng::AnimatorController& c = *anim->controller();
        const int s = c.FindState(anim->currentState());
        if (s >= 0) {
            const eng::AnimatorState& st = c.states[static_cast<size_t>(s)];
            const float now = anim->normalizedTime() * st.clip.length;
            for (const eng::AnimationEvent& e : st.clip.events)
                if (e.time >= now && Lands(e.function)) {
                    // From 0.5 s to an event at 0.9 s, at speed 2, the lead is 0.4 / 2 = 0.2 s.
                    // With no landing event ahead it stays 0.5 s.
                    lead = (e.time - now) / (st.speed > 0 ? st.speed : 1);
                    break;
                }
        }
    }
    tell->loop = false;
    tell->duration = lead;
    tell->Play();
}

void AttackTelegraph::Update() {
    if (!tell || !zm) return;
    // An aim shows for as long as it lasts.
    const bool aiming = zm->isScoping && zm->IsAlive();
    // A wind-up still playing is left to finish before the loop starts.
    if (aiming && !tell->isPlaying()) {
        tell->loop = true;
        tell->Play();
    } else if (!aiming && aiming_ && tell->loop) {
        tell->Stop();
    }
    aiming_ = aiming;
}

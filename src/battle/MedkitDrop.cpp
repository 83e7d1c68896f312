/*
 * Moves a health kit in one of two ways. By default it is thrown, spins, lands, shows a label and
 * shrinks away without healing. After FollowPlayer, physics steers it to the hero instead, and
 * touching the hero heals and destroys it. That path needs finalDestination and a rigidbody, or
 * the kit is not steered.
 */
#include "battle/MedkitDrop.h"

#include "battle/DropTextCanvas.h"
#include "battle/PlayerControls.h"
#include "battle/Toss.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

MedkitDrop::MedkitDrop() {
    RegisterOp("DestroyObj", [this] { DestroyObj(); });
    RegisterOp("FollowPlayer", [this] { FollowPlayer(); });
}

void MedkitDrop::Start() {
    Toss::Throw(gameObject(), GetComponent<eng::Rigidbody>(), healthKitDropRadius, healthKitDropTime);
    spin_ = eng::Random::Range(20.f, 35.f);
}

void MedkitDrop::FollowPlayer() {
    isFollowingPlayer = true;
    // Gravity would keep pulling the kit off its course to the hero.
    if (auto* rb = GetComponent<eng::Rigidbody>()) rb->setUseGravity(false);
}

void MedkitDrop::Update() {
    if (isFollowingPlayer) {
        PlayerControls* hero = finalDestination.Get();
        auto* rb = GetComponent<eng::Rigidbody>();
        if (!hero || !rb) return;
        // The force bends the course towards a point 1 unit above the hero's origin, and the next
        // line resets the speed, so distance affects only how sharply it turns.
        rb->AddForce((hero->transform().position() + eng::Vec3{0, 1, 0} - transform().position()) * 40);
        rb->setVelocity(rb->velocity().Normalized() * medkitToTargetSpeed);
        // Returning here skips the landing steps, so a following kit may pass below height 0
        // without settling.
        return;
    }
    if (isFalled) return;
    transform().Rotate({0, 0, spin_ * eng::Time::deltaTime()});
    if (transform().position().y > 0) return;
    isFalled = true;
    Toss::Settle(gameObject(), GetComponent<eng::Rigidbody>());
    // Clears the spin so the kit rests upright.
    transform().setRotation({});
    const eng::Vec3 at = transform().position();
    if (landingDust) eng::Instantiate(landingDust, nullptr, at);
    if (eng::GameObject* l = Toss::MakeLabel(label, at, labelHeight))
        if (auto* c = l->GetComponent<DropTextCanvas>(); c && c->text) {
            c->text->text = "+1 Health Kit";
            c->text->color = {0, 1, 0, 1};
        }
    Invoke("DestroyObj", 1.5f);
}

void MedkitDrop::OnTriggerEnter(eng::Collider& other) {
    // A kit that is not following ignores the hero, and used stops a second contact from healing
    // twice.
    if (!other.gameObject().CompareTag("Player") || !isFollowingPlayer || used) return;
    used = true;
    OnTargetArrived();
}

void MedkitDrop::OnTargetArrived() {
    PlayerControls* hero = finalDestination.Get();
    // A hero who is dead or gone gets no healing, but the kit is still destroyed.
    if (hero && hero->isAlive()) {
        hero->heal(static_cast<float>(healpointsRestore));
        if (healCloud)
            eng::Instantiate(healCloud, nullptr, hero->transform().position() + eng::Vec3{0, 1, 0});
    }
    eng::Destroy(gameObject());
}

void MedkitDrop::DestroyObj() {
    eng::Ref<eng::GameObject> self(&gameObject());
    eng::Tweens::Scale(transform(), 0.f, 0.3f)->OnComplete([self] {
        if (auto* g = self.Get()) eng::Destroy(*g);
    });
}

/*
 * Adds two states to the base zombie's chase: a wind-up that holds the throw pose, and the hook's
 * flight. Update starts the wind-up once the hero is in range and the cooldown is over; the clip's
 * "Hook" event then launches the hook, and later frames move it out and back. During the flight
 * the Hook component reports contacts through SetHookkedObject and ReverseHook. StopHook clears
 * both states, and until it runs the base Update is skipped.
 */
#include "enemies/FatBossZM.h"

#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FatBossZM::Awake() {
    ZombieMeele::Awake();
    RegisterOp("Hook", [this] { Hook(); });
}

void FatBossZM::Start() {
    if (hook) hook->SetActive(false);
    hookMaxDistanceSqr = hookMaxDistance * hookMaxDistance;
    if (chainLine) chainLine->setEnabled(false);
    ZombieMeele::Start();
    soundStartHookEnabled = startHookAudioSource && !startHookAudioSource->clip.empty();
}

void FatBossZM::OnDestroy() {
    ZombieMeele::OnDestroy();
    // The hook is an object of its own, so it has to be destroyed along with the boss.
    if (hook) eng::Destroy(*hook);
}

void FatBossZM::AfterAgroTriggered() {
    nextHookTime = eng::Time::time() + 1;
}

eng::Vec3 FatBossZM::StartPoint() const {
    return hookStartPos ? hookStartPos->transform().position() : transform().position() + eng::Vec3{0, 1, 0};
}

void FatBossZM::HoldHookingPose() {
    SetBool("attacking", false);
    SetBool("moving", false);
    SetBool("damage", false);
    SetBool("waiting_next_attack", false);
    SetBool("hooking", true);
}

void FatBossZM::Update() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    PlayerControls* hero = enemyTarget.Get();
    const float now = eng::Time::time();
    const bool alive = IsAlive();
    const bool heroAlive = hero && hero->isAlive();
    // Refreshed here because the base Update does not run during the wind-up and the flight.
    if (hero) distanceToEnemySqr = (hero->transform().position() - transform().position()).SqrLength();

    // The cooldown is only tested here; Hook sets the next one at launch, so a wind-up that is cut
    // short costs none.
    if (!startedHookAnimation && !inAttackRadius && !isHooking && isAgroTriggered && dir &&
        dir->isMonsterAgred && now > nextHookTime && alive && heroAlive &&
        distanceToEnemySqr < hookMaxDistanceSqr && isActive) {
        startedHookAnimation = true;
        SetNavEnabled(false);
        HoldHookingPose();
    }

    if (isHooking) {
        if (!alive || !heroAlive) {
            StopHook();
            return;
        }
        // Scaled by frame time: at speed 10 a 0.02 s frame moves the hook 0.2 m, so a full 10 m
        // reach takes about 1 s each way.
        const eng::Vec3 step = normalizedHookDirection * (eng::Time::deltaTime() * hookSpeed);
        if (!hookIsReversing) {
            currentHookPosition = currentHookPosition + step;
            flyedDistance += step.Length();
            if (flyedDistance >= hookMaxDistance) hookIsReversing = true;
        } else {
            currentHookPosition = currentHookPosition - step;
            // Counting the same distance down brings the hook home after exactly the length it
            // flew, even when a contact turned it early.
            flyedDistance -= step.Length();
            if (flyedDistance <= 0) {
                StopHook();
                return;
            }
        }
        const eng::Vec3 from = StartPoint();
        if (chainLine) {
            chainLine->SetPosition(0, from);
            chainLine->SetPosition(1, currentHookPosition);
        }
        if (hook) hook->transform().setPosition(currentHookPosition);
        if (isPlayerHookked && hookkedPlayer) {
            eng::Transform& t = hookkedPlayer->transform();
            // The direction still points away from the boss on the way back, so the hero hangs
            // 0.75 m beyond the hook. Only x and z are taken; the hero's own height stays.
            const eng::Vec3 at = currentHookPosition + normalizedHookDirection * 0.75f;
            t.setPosition({at.x, t.position().y, at.z});
        }
    } else if (startedHookAnimation) {
        // Waiting for the throw's event; a side that died meanwhile ends the wind-up, or the boss would
        // hold the pose for ever and never chase again.
        if (!alive || !heroAlive) {
            StopHook();
            ZombieMeele::Update();
            return;
        }
        HoldHookingPose();
    } else {
        ZombieMeele::Update();
    }
}

void FatBossZM::Hook() {
    PlayerControls* hero = enemyTarget.Get();
    const float now = eng::Time::time();
    // Checked again because either side may have died, or the hero gone, between the start of the
    // wind-up and this event.
    if (isHooking || !(now > nextHookTime) || !IsAlive() || !hero || !hero->isAlive()) return;
    isHooking = true;
    isPlayerHookked = false;
    hookkedPlayer = nullptr;
    nextHookTime = now + hookCd;
    const eng::Vec3 from = StartPoint();
    const eng::Vec3 h = hero->transform().position();
    // The aim is fixed at launch, at height 1 whatever the hero's height; a hero who moves
    // afterwards can dodge.
    normalizedHookDirection = (eng::Vec3{h.x, 1, h.z} - from).Normalized();
    if (chainLine) {
        chainLine->SetPosition(0, from);
        chainLine->SetPosition(1, from);
        chainLine->setEnabled(true);
    }
    currentHookPosition = from;
    flyedDistance = 0;
    hookIsReversing = false;
    if (hook) {
        hook->transform().setPosition(from);
        hook->SetActive(true);
        hook->transform().LookAt(from + normalizedHookDirection * hookMaxDistance);
    }
    if (soundStartHookEnabled) startHookAudioSource->PlayOneShot();
}

void FatBossZM::ReverseHook() {
    hookIsReversing = true;
}

void FatBossZM::SetHookkedObject(eng::GameObject& hp) {
    hookkedPlayer = &hp;
    isPlayerHookked = true;
}

void FatBossZM::StopHook() {
    isHooking = false;
    if (chainLine) chainLine->setEnabled(false);
    startedHookAnimation = false;
    SetBool("hooking", false);
    hookIsReversing = false;
    hookkedPlayer = nullptr;
    isPlayerHookked = false;
    if (hook) hook->SetActive(false);
}

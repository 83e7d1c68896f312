/*
 * Brings an enemy into a running level through a portal. Spawn starts a routine that opens the
 * portal, waits a second, creates the enemy below the floor and lets a tween carry it up and down
 * onto its spot. Until it lands the enemy is inactive and kinematic; the landing callback then
 * restores its body, registers it with the director and turns it on the hero. The count of spawns
 * in flight covers the time from the routine's start to the landing.
 */
#include "battle/Spawner.h"

#include "battle/Enemy.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "enemies/RandomizeEnemySkin.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

void Spawner::Spawn(const eng::Template& enemy, eng::Vec3 pos) {
    StartRoutine(SpawnRoutine(enemy, pos));
}

// The template and position are taken by value because the routine goes on after Spawn has
// returned, when the caller's references may no longer be valid.
eng::Routine Spawner::SpawnRoutine(eng::Template enemy, eng::Vec3 pos) {
    ++inFlight_;
    eng::Scene& scene = gameObject().scene();
    eng::Ref<eng::GameObject> portal;
    if (portalObject) portal = &scene.Instantiate(portalObject, nullptr, {pos.x, 0.1f, pos.z});
    co_await eng::Wait{1.f};

    eng::GameObject& go = scene.Instantiate(enemy, nullptr, {pos.x, -2.f, pos.z});
    if (auto* skin = go.GetComponent<RandomizeEnemySkin>()) skin->needRandomize = true;
    eng::Ref<ZombieMeele> zm = go.GetComponent<ZombieMeele>();
    if (zm) {
        zm->isActive = false;
        zm->isSpawned = true;
        // Only an enemy that has a stinkyCloud can become stinky, whatever the roll.
        if (eng::Random::Value() <= Config::spawnedZombieStickyChance && zm->stinkyCloud) zm->isStinky = true;
    }
    // Out of the crowd and off the physics while the tween carries it; it joins both when it lands.
    eng::Ref<eng::NavMeshAgent> agent = go.GetComponent<eng::NavMeshAgent>();
    if (agent) agent->setEnabled(false);
    eng::Ref<eng::Rigidbody> body = go.GetComponent<eng::Rigidbody>();
    // Remembered so that landing restores the body's own setting; one that was kinematic from the
    // start stays so.
    const bool wasKinematic = body && body->isKinematic();
    if (body) body->setKinematic(true);

    if (portal) {
        // The portal holds for 0.7 seconds and shrinks for 0.3, so it is gone after 1 second,
        // before the enemy lands at 0.85 + 0.5 = 1.35.
        auto seq = eng::Tweens::NewSequence(portal.Get());
        seq->AppendInterval(0.7f);
        seq->Append(eng::Tweens::Scale(portal->transform(), 0.01f, 0.3f));
        seq->AppendCallback([portal] {
            if (portal) eng::Destroy(*portal);
        });
    }

    // The landing callback runs later, when the enemy or the spawner may be destroyed, so it
    // captures handles it can test and not raw pointers.
    eng::Ref<eng::GameObject> self = &go;
    eng::Ref<Spawner> spawner = this;
    auto rise = eng::Tweens::NewSequence(&go);
    rise->Append(eng::Tweens::Move(go.transform(), {pos.x, 2.f, pos.z}, 0.85f)
                     ->SetEase(eng::Ease::OutQuad)
                     .shared_from_this());
    rise->Append(eng::Tweens::Move(go.transform(), {pos.x, 0.f, pos.z}, 0.5f)
                     ->SetEase(eng::Ease::InQuad)
                     .shared_from_this());
    rise->OnComplete([self, zm, body, wasKinematic, spawner, pos] {
        // Lowered before the check on self, so a destroyed enemy does not keep the count up.
        if (spawner) --spawner->inFlight_;
        if (!self) return;
        if (spawner && spawner->stompDust) {
            eng::Quat rot;
            self->scene().Instantiate(spawner->stompDust, nullptr, {pos.x, 0.1f, pos.z}, rot);
        }
        if (body) body->setKinematic(wasKinematic);
        if (!zm) return;
        zm->isActive = true;
        if (SceneDirector* dir = SceneDirector::Instance.Get())
            if (auto* e = self->GetComponent<Enemy>()) dir->AddSpawnedEnemy(e);
        zm->TriggetAgro(true, false);
        zm->knockBack();
    });
}

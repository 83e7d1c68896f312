/*
 * Waits for the hero to leave the trigger, then begins the agro once; left_ ignores further exits
 * during the 3 s before the zone is destroyed.
 */
#include "enemies/SmokeZone.h"

#include "battle/SceneDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void SmokeZone::Start() {
    sceneDirector = SceneDirector::Instance;
}

void SmokeZone::StopFlyers() {
    for (auto& p : flayerParticles)
        if (p) p->Stop();
}

void SmokeZone::OnTriggerExit(eng::Collider& other) {
    if (left_ || !other.gameObject().CompareTag("Player")) return;
    left_ = true;
    StopFlyers();
    eng::Destroy(gameObject(), 3.f);
    if (SceneDirector* d = sceneDirector.Get()) d->BeginAgro();
}

#pragma once
// The smoke around the hero's start: walking out of it wakes the level (the general agro begins) and
// the flies over the zombies stop; the zone then clears. The director also stops the flies when the fight
// begins by itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class SceneDirector;

class SmokeZone : public eng::Component {
public:
    eng::Ref<SceneDirector> sceneDirector;
    /// Flies over the zombies and the like.
    std::vector<eng::Ref<eng::ParticleSystem>> flayerParticles;

    void StopFlyers();

protected:
    void Start() override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    bool left_ = false;
};

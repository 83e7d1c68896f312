#pragma once
// Brings an enemy into a running level through a portal: the portal opens on the floor, the zombie rises
// out of the ground, jumps and lands, and only then joins the fight and the director's registry. One
// routine per Spawn call, so several spawns overlap.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class Spawner : public eng::Component {
public:
    /// The portal effect shown where the enemy comes up.
    eng::Template portalObject;
    /// The dust made at the landing.
    eng::Template stompDust;

    /// Starts the spawn routine for one enemy at pos.
    void Spawn(const eng::Template& enemy, eng::Vec3 pos);
    /// The same routine, by the name the spawner pods and the boss's reinforcements use.
    void SpawnerDelay(const eng::Template& enemy, eng::Vec3 pos) { Spawn(enemy, pos); }
    /// Spawns started and not yet landed.
    int spawnsInFlight() const { return inFlight_; }

private:
    eng::Routine SpawnRoutine(eng::Template enemy, eng::Vec3 pos);
    int inFlight_ = 0;
};

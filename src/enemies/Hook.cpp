/*
 * Passes contacts to the boss while its hook is flying. The hero is also caught on the way back,
 * since the direction is not checked.
 */
#include "enemies/Hook.h"

#include "enemies/FatBossZM.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void Hook::OnTriggerEnter(eng::Collider& other) {
    FatBossZM* boss = zm.Get();
    if (!boss || !boss->isHooking) return;
    eng::GameObject& go = other.gameObject();
    if (go.CompareTag("Player")) {
        boss->SetHookkedObject(go);
        boss->ReverseHook();
    } else if (go.CompareTag("Env") || go.CompareTag("Wall")) {
        boss->ReverseHook();
    }
}

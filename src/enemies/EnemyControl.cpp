/*
 * Stores the push before raising the event, so handlers can read it.
 */
#include "enemies/EnemyControl.h"

void EnemyControl::KnockBack(eng::Vec3 kv) {
    knockVelocity = kv;
    KnockBackEvent.Raise();
}

/*
 * Passes the object's transform and newSize to the shared pulse.
 */
#include "ui/menu/BattleSpeedUpSize.h"

#include "ui/menu/Pulse.h"

void BattleSpeedUpSize::Start() {
    MenuPulse::Start(transform(), newSize);
}

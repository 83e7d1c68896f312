/*
 * Hands the object's transform to the shared menu pulse.
 */
#include "ui/menu/BattleChapterImage.h"

#include "ui/menu/Pulse.h"

void BattleChapterImage::Start() {
    MenuPulse::Start(transform(), 1.05f);
}

/*
 * One fire event makes kVolley separate bullets through the inherited ShotBullet.
 */
#include "enemies/FarmerShot.h"

void FarmerShot::fire() {
    for (int i = 0; i < kVolley; ++i) ShotBullet();
}

/*
 * Holds back the aimed-shooter update only while a zm exists and is inactive.
 */
#include "enemies/DoctorShooter.h"

#include "enemies/ZombieMeele.h"

void DoctorShooter::Update() {
    if (zm && !zm->isActive) return;
    AimedShooter::Update();
}

/*
 * Shows a boss's health as a fraction, 50 of 200 as 0.25, and hides the bar without a living boss.
 */
#include "ui/battle/BossHealthBar.h"

#include "battle/Enemy.h"

void BossHealthBar::Show(Enemy& enemy, const std::string& name) {
    boss = &enemy;
    if (title) title->text = name;
    Update();
}

void BossHealthBar::Update() {
    Enemy* e = boss.Get();
    const bool shown = e && e->isAlive();
    if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
    if (shown && slider && e->maxHealth > 0) slider->SetValueWithoutNotify(e->health / e->maxHealth);
}

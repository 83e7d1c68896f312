/*
 * Shows one floating number and removes it when its fade ends. Setup must come before the first
 * Update, because it starts the countdown that holds the number at full opacity.
 */
#include "battle/KDmgSc.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/visual/WorldLabel.h"

std::string KDmgSc::NumberText(float v) {
    // The size limit keeps the integer cast in range. Other values get six significant digits, so
    // 1234.567 becomes "1234.57".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void KDmgSc::Setup(const std::string& text, bool isCrit, bool isHeal, bool playerHitted) {
    dissappearTimer = dissappearTimerDelault;
    moveHorisontalSpeed = eng::Random::Range(-0.45f, 0.45f);
    if (!textMesh) textMesh = GetComponent<eng::WorldLabel>();
    eng::WorldLabel* t = textMesh.Get();
    if (isCrit) {
        // The size is added to the current one, so Setup should run once per number.
        if (t) t->fontSize += critFontSizePlus;
        textColor = critColor;
        transform().Translate({-0.12f, 0, 0});
    } else {
        textColor = isHeal ? healColor : normalColor;
    }
    // Applied last, so it overrides the critical and heal colours.
    if (playerHitted) textColor = playerHitColor;
    if (t) {
        t->color = textColor;
        t->text = text;
    }
}

void KDmgSc::Update() {
    const float dt = eng::Time::deltaTime();
    transform().Translate(eng::Vec3{moveHorisontalSpeed, moveSpeed, 0} * dt);
    dissappearTimer -= dt;
    if (dissappearTimer < 0) {
        // At 4 per second full opacity lasts 0.25 s more, so a default number lives about 0.85 s.
        textColor.a -= disappearSpeed * dt;
        if (eng::WorldLabel* t = textMesh.Get()) t->color = textColor;
        if (textColor.a < 0) eng::Destroy(gameObject());
    }
}

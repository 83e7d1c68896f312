/*
 * Spawns message and fly-out elements under its own canvas, and recomputes the tablet flag
 * whenever the screen revision differs from the one last seen.
 */
#include "ui/menu/CanvasHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/SimpleMessagePopup.h"

void CanvasHelper::Start() {
    UpdateTabletMode();
}

void CanvasHelper::Update() {
    // A window turned from portrait to landscape (or back) changes the mode while the canvas is up.
    if (screenRevision_ != eng::Screen::revision()) UpdateTabletMode();
}

void CanvasHelper::UpdateTabletMode() {
    // Stored first, so Update stays quiet until the next screen change.
    screenRevision_ = eng::Screen::revision();
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    // 1080 by 1920 gives 0.5625, a phone; 1536 by 2048 gives 0.75, a tablet. The height test
    // avoids dividing by zero.
    tabletMode = h > 0 && w / h >= kTabletRatio;
    if (auto* c = GetComponent<eng::Canvas>()) c->matchWidthOrHeight = tabletMode ? 1.f : 0.f;
}

void CanvasHelper::SimpleMessage(const std::string& message) {
    if (!simpleMessage) {
        eng::Log::Warn("CanvasHelper: no message template for \"{}\"", message);
        return;
    }
    eng::GameObject& go = eng::Instantiate(simpleMessage, &transform());
    if (auto* m = go.GetComponent<SimpleMessagePopup>()) m->text = message;
}

void CanvasHelper::GetCrystalsCoinsDropAnimation(const std::string& type, eng::GameObject& goPlace) {
    // Any type not named here, not just coins, gets the coin look.
    const eng::Template& t = type == "crystals"      ? getCoinsCrystalsAnimationEl
                             : type == "parts-green" ? getPartsGreenAnimationEl
                             : type == "parts-gray"  ? getPartsGrayAnimationEl
                                                     : getCoinsCoinsAnimationEl;
    if (!t) return;
    const int n = eng::Random::Range(8, 11);
    // Read once, so all elements start from the same point.
    const eng::Vec3 at = goPlace.transform().position();
    for (int i = 0; i < n; ++i) eng::Instantiate(t, &transform(), at);
}

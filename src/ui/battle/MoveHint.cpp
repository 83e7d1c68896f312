/*
 * Shows how to move and goes away once the hero has done so. Start switches the hint off outside
 * its one level, or else remembers the hero's position and the input device; Update compares both
 * with the present state.
 */
#include "ui/battle/MoveHint.h"

#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Text.h"

namespace {

// The steering keys as the player has them: "WASD or the arrows" by default.
std::string SteeringKeys() {
    std::string out;
    for (const std::string& set : eng::GameSettings::Current().SteeringSets())
        out += (out.empty() ? "" : " or ") + (set == "Arrows" ? std::string("the arrows") : set);
    // With no steering set chosen, the line still names the arrows.
    return out.empty() ? std::string("the arrows") : out;
}

}  // namespace

std::string MoveHint::HowToMove(eng::InputDevice device, bool any) {
    if (!any)
        return "Move with " + SteeringKeys() + ", a drag in the lower part of the screen or the left stick";
    switch (device) {
        case eng::InputDevice::Keyboard:
            return "Move with " + SteeringKeys();
        case eng::InputDevice::Gamepad:
            return "Move with the left stick";
        case eng::InputDevice::Pointer:
            break;
    }
    return "Move: drag in the lower part of the screen";
}

void MoveHint::Start() {
    // Only the campaign's first level teaches it.
    SceneDirector* d = SceneDirector::Instance.Get();
    if (!d || gameObject().scene().name() != "c1_1" || SceneDirector::GetPlayMode() != "campaign") {
        gameObject().SetActive(false);
        return;
    }
    if (PlayerControls* hero = d->playerControls.Get()) start_ = hero->transform().position();
    device_ = eng::Input::lastDevice();
    deviceUsed_ = eng::Input::deviceUsed();
    if (eng::Text* t = howText.Get()) t->text = HowToMove(device_, deviceUsed_);
}

void MoveHint::Update() {
    SceneDirector* d = SceneDirector::Instance.Get();
    PlayerControls* hero = d ? d->playerControls.Get() : nullptr;
    // Measures the straight distance from the start without height, so 0.4 metres out and back
    // again does not count as moved.
    if (hero && (hero->transform().position() - start_).XZ().Length() >= movedDistance) {
        gameObject().SetActive(false);  // gone for the rest of the level
        return;
    }
    // The flag is compared too: the first use of a device that already was the last one changes
    // only deviceUsed.
    if (eng::Input::lastDevice() != device_ || eng::Input::deviceUsed() != deviceUsed_) {
        device_ = eng::Input::lastDevice();
        deviceUsed_ = eng::Input::deviceUsed();
        if (eng::Text* t = howText.Get()) t->text = HowToMove(device_, deviceUsed_);
    }
}

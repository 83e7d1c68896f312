#include "battle/GateControllerSoviet.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace {

void PlayState(const eng::Ref<eng::Animator>& anim, const char* state) {
    // Starting the state again every frame would hold it at its first frame.
    if (anim && !anim->IsInState(state)) anim->Play(state);
}

void SetYaw(const eng::Ref<eng::GameObject>& door, float yaw) {
    if (!door) return;
    eng::Vec3 e = door->transform().localEulerAngles();
    e.y = yaw;
    door->transform().setLocalEulerAngles(e);
}

}  // namespace

void GateControllerSoviet::Awake() {
    RegisterOp("OpenGate", [this] { OpenGate(); });
    RegisterOp("EndOpenAnim", [this] { EndOpenAnim(); });
}

void GateControllerSoviet::Start() {
    for (auto& light : doorLights)
        if (light) light->Stop();
}

void GateControllerSoviet::OpenGate() {
    opened = true;
    openAnimationPlaying = true;
    if (auto* box = GetComponent<eng::BoxCollider>()) box->setTrigger(true);
    leftAnim_ = leftDoor ? leftDoor->GetComponent<eng::Animator>() : nullptr;
    rightAnim_ = rightDoor ? rightDoor->GetComponent<eng::Animator>() : nullptr;
    Invoke("EndOpenAnim", 2);
    for (auto& light : doorLights)
        if (light) light->Play();
}

void GateControllerSoviet::Update() {
    if (!openAnimationPlaying) return;
    PlayState(leftAnim_, "DoorLeftOpen");
    PlayState(rightAnim_, "DoorRightOpen");
}

void GateControllerSoviet::EndOpenAnim() {
    openAnimationPlaying = false;
    SetYaw(leftDoor, -363.f);
    SetYaw(rightDoor, -5.48f);
}

void GateControllerSoviet::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag("Player")) PlayerEnteredGateEvent.Raise();
}

/*
 * Opens the level's exit by turning two doors in code, in step with their animators. OpenGate
 * makes the collider passable, records the doors' closed angles and starts the lights; Update then
 * swings the doors each frame until a delayed EndOpenAnim sets their final angles. The hero's
 * entry into the trigger is passed on as an event.
 */
#include "battle/GateControllerSoviet.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace {

void PlayState(const eng::Ref<eng::Animator>& anim, const char* state) {
    // Starting the state again every frame would hold it at its first frame.
    if (anim && !anim->IsInState(state)) anim->Play(state);
}

// Only the vertical turn is replaced; the door's other two angles are kept.
void SetYaw(const eng::Ref<eng::GameObject>& door, float yaw) {
    if (!door) return;
    eng::Vec3 e = door->transform().localEulerAngles();
    e.y = yaw;
    door->transform().setLocalEulerAngles(e);
}

float YawOf(const eng::Ref<eng::GameObject>& door) {
    return door ? door->transform().localEulerAngles().y : 0;
}

// How far a door has swung: its opening state's share played, eased in and out.
float Swung(const eng::Ref<eng::Animator>& anim, const char* state) {
    if (!anim || !anim->IsInState(state)) return 0;
    const float t = eng::Clamp01(anim->normalizedTime());
    // Smoothstep, slow at both ends: a quarter of the way through it gives 0.0625 * 2.5 = 0.156,
    // or about 15.6 of the 100 degrees.
    return t * t * (3 - 2 * t);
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
    // The swing is added to these angles, so they must be read before Update first turns the
    // doors.
    leftClosed_ = YawOf(leftDoor);
    rightClosed_ = YawOf(rightDoor);
    Invoke("EndOpenAnim", 2);
    for (auto& light : doorLights)
        if (light) light->Play();
}

void GateControllerSoviet::Update() {
    if (!openAnimationPlaying) return;
    PlayState(leftAnim_, "DoorLeftOpen");
    PlayState(rightAnim_, "DoorRightOpen");
    // The angle is computed from the closed one each frame, not accumulated, so frame rate does
    // not change the path. Until the opening state is playing, Swung gives 0 and the door stays
    // closed.
    if (leftAnim_) SetYaw(leftDoor, leftClosed_ + kDoorSwing * Swung(leftAnim_, "DoorLeftOpen"));
    if (rightAnim_) SetYaw(rightDoor, rightClosed_ - kDoorSwing * Swung(rightAnim_, "DoorRightOpen"));
}

void GateControllerSoviet::EndOpenAnim() {
    openAnimationPlaying = false;
    SetYaw(leftDoor, OpenYaw(true));
    SetYaw(rightDoor, OpenYaw(false));
}

void GateControllerSoviet::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag("Player")) PlayerEnteredGateEvent.Raise();
}

#pragma once
// The gate with two animated doors and lights. Its box collider is solid until the gate opens; then it
// becomes a trigger that the hero can walk into. The doors are child objects that turn about their
// hinges (their own origins) as the opening animation plays; the renderer draws them from their
// transforms.
#include <vector>

#include "battle/GateController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class GateControllerSoviet : public GateController {
public:
    /// Degrees each door turns while the gate opens (the left one one way, the right one the other).
    static constexpr float kDoorSwing = 100;
    /// The turn (degrees about the vertical axis) a door is left at once the gate has opened.
    static constexpr float OpenYaw(bool left) { return left ? -363.f : -5.48f; }

    /// The doors; each carries an animator with its opening state.
    eng::Ref<eng::GameObject> leftDoor;
    eng::Ref<eng::GameObject> rightDoor;
    /// Lights that run while the gate is open.
    std::vector<eng::Ref<eng::ParticleSystem>> doorLights;
    bool opened = false;
    bool openAnimationPlaying = false;

    void OpenGate() override;
    void EndOpenAnim();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Ref<eng::Animator> leftAnim_;
    eng::Ref<eng::Animator> rightAnim_;
    /// The doors' turns when the opening began.
    float leftClosed_ = 0, rightClosed_ = 0;
};

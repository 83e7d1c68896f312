#pragma once
// The gate with two animated doors and lights. Its box collider is solid until the gate opens; then it
// becomes a trigger that the hero can walk into.
#include <vector>

#include "battle/GateController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class GateControllerSoviet : public GateController {
public:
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
};

#pragma once
// The heal-kit pickup: tossed out like a drop, shows "+1 Health Kit" and vanishes. Made to follow the
// hero (FollowPlayer) it flies to it and heals it on arrival.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class Rigidbody;
}
class PlayerControls;

class MedkitDrop : public eng::Component {
public:
    MedkitDrop();
    int healpointsRestore = 0;
    eng::Ref<PlayerControls> finalDestination;
    float healthKitDropRadius = 1.7f;
    float healthKitDropTime = 1.2f;
    float medkitToTargetSpeed = 6.4f;
    float startYpos = 1;
    bool isFalled = false;
    bool isFollowingPlayer = false;
    bool used = false;
    eng::Template landingDust, healCloud, label;
    float labelHeight = 1;

    void FollowPlayer();
    void OnTargetArrived();
    void DestroyObj();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    float spin_ = 0;
};

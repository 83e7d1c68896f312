#pragma once
// The hook boss: a chasing, hitting zombie that also throws a hook on a chain at a hero within
// hookMaxDistance (every hookCd seconds, the first 1 s after it notices the hero). The hook flies out at
// hookSpeed, turns back at its reach or on a wall or prop, and if it caught the hero it drags the hero back
// into the boss's reach. The hook does no damage. The throw's wind-up ends when either side dies.
#include "enemies/ZombieMeele.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/visual/LineRenderer.h"

class FatBossZM : public ZombieMeele {
public:
    /// Seconds between throws.
    float hookCd = 8;
    /// Metres per second, out and back.
    float hookSpeed = 10;
    /// Metres: the hook's reach, and the farthest hero a throw starts at.
    float hookMaxDistance = 10;
    /// Where the chain starts on the boss.
    eng::Ref<eng::GameObject> hookStartPos;
    eng::Ref<eng::LineRenderer> chainLine;
    /// The hook (its own object, with the Hook component and a trigger).
    eng::Ref<eng::GameObject> hook;
    float nextHookTime = 0;
    bool isHooking = false;
    float hookMaxDistanceSqr = 0;
    eng::Vec3 normalizedHookDirection{};
    eng::Vec3 currentHookPosition{};
    float flyedDistance = 0;
    bool hookIsReversing = false;
    bool startedHookAnimation = false;
    eng::Ref<eng::GameObject> hookkedPlayer;
    bool isPlayerHookked = false;
    eng::Ref<eng::AudioSource> startHookAudioSource;
    bool soundStartHookEnabled = false;

    /// Animation event of the throw: launches the hook.
    void Hook();
    void ReverseHook();
    void SetHookkedObject(eng::GameObject& hp);
    void StopHook();
    void AfterAgroTriggered() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HoldHookingPose();
    eng::Vec3 StartPoint() const;
};

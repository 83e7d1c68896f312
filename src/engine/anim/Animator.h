#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, moves between states when their
// transitions hold, and calls the named operations of the clip events on the components of the same
// object as playback passes them. Runs in Update on game time: nothing moves or fires while the time
// scale is 0, while the component or its object is inactive, or once the object is destroyed.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }

    /// Replaces the controller: parameters take their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    /// Jumps to a state at a normalised time (0 = its start); false for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0);
    /// Back to the default state with default parameters (after the rig it drives was swapped).
    void Rebind();

    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    /// Playback time of the current state divided by its clip length (grows past 1 on loops).
    float normalizedTime() const;
    /// The string parameter of the event being delivered (empty outside an event call).
    const std::string& eventParameter() const { return eventParameter_; }

    /// Playback speed of the whole animator.
    float speed = 1;

    /// Advances by dt seconds; Update calls it with the frame's game time.
    void Step(float dt);

protected:
    void Update() override;

private:
    void Enter(int state, float time);
    bool TryTransition();
    /// Fires the events of the current clip in (from, to]; with includeStart also those at exactly from.
    bool FireEvents(float from, float to, bool includeStart);
    bool Live() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    int state_ = -1;
    float time_ = 0;
    /// The clip has not moved since it was entered, so an event at time 0 is still due.
    bool atStart_ = true;
    std::string eventParameter_;
    std::set<std::string> warnedMissing_;
};

}  // namespace eng

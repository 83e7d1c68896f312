/*
 * Plays the states of a shared controller and calls clip events on the object's components. Each
 * Step tries a transition, moves the time, fires the events passed on the way and tries a
 * transition again, so a trigger raised by an event can act in the same step. The controller is
 * only read; the parameter values, state index and time are kept here. Event receivers may destroy
 * the object or jump to another state, so both are checked again after each event.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// A long stall on a short looping clip would otherwise replay thousands of cycles of events at once.
constexpr int kMaxCyclesPerStep = 64;
const std::string kNoState;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    Rebind();
}

// Without a controller state_ stays -1, which Step, currentState and normalizedTime treat as
// nothing to play. values_ is filled in parameter order, so FindParameter's index fits both lists.
void Animator::Rebind() {
    values_.clear();
    state_ = -1;
    if (!controller_) return;
    for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    Enter(controller_->defaultState, 0);
}

bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        // The set limits this to one warning per name, even if the caller repeats the call each
        // frame.
        if (warnedMissing_.insert(name).second)
            Log::Warn("Animator on '{}': no parameter '{}'", gameObject().name, name);
        return;
    }
    values_[i] = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    return i >= 0 && values_[i];
}

void Animator::SetTrigger(const std::string& name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(const std::string& name) {
    SetBool(name, false);
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) return false;
    Enter(s, normalizedTime);
    return true;
}

const std::string& Animator::currentState() const {
    return state_ >= 0 ? controller_->states[state_].name : kNoState;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    return time_ / controller_->states[state_].clip.length;
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    time_ = normalizedTime * controller_->states[state].clip.length;
    // Set for entries in mid-clip as well: Play at 0.5 of a 2 s clip starts at 1 s, and an event
    // at exactly 1 s still fires.
    atStart_ = true;
}

bool Animator::Live() const {
    return isActiveAndEnabled() && !gameObject().destroyed();
}

bool Animator::TryTransition() {
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
        // Normalised time keeps growing on loops, so an exitTime of 2 waits for two full cycles.
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions)
            if (values_[controller_->FindParameter(c.parameter)] != c.value) {
                holds = false;
                break;
            }
        if (!holds) continue;
        // Triggers are consumed only once all conditions hold; one tested by a transition that was
        // not taken stays set for a later step.
        for (const AnimatorCondition& c : t.conditions) {
            int p = controller_->FindParameter(c.parameter);
            if (controller_->parameters[p].type == AnimatorParameterType::Trigger) values_[p] = false;
        }
        Enter(t.to, 0);
        return true;
    }
    return false;
}

bool Animator::FireEvents(float from, float to, bool includeStart) {
    const int state = state_;
    const AnimationClip& clip = controller_->states[state].clip;
    if (clip.events.empty()) return true;
    const float len = clip.length;
    // Absolute playback times: cycle k of a looping clip holds its events at k * len + e.time.
    long long firstCycle = clip.loop ? static_cast<long long>(std::floor(from / len)) : 0;
    long long lastCycle = clip.loop ? static_cast<long long>(std::floor(to / len)) : 0;
    if (lastCycle - firstCycle > kMaxCyclesPerStep) firstCycle = lastCycle - kMaxCyclesPerStep;
    // With a length of 0.5 and playback from 0.4 to 1.1, cycles 0 to 2 are examined. An event at
    // 0.25 falls at 0.25, 0.75 and 1.25, and only 0.75 is due.
    for (long long k = firstCycle; k <= lastCycle; ++k) {
        for (const AnimationEvent& e : clip.events) {
            float at = static_cast<float>(k) * len + e.time;
            bool due = at > from ? at <= to : (includeStart && at == from);
            if (!due) continue;
            // This list is made before the calls, so a receiver that adds components does not
            // disturb the loop.
            std::vector<Component*> receivers = gameObject().GetComponents<Component>();
            bool received = false;
            eventParameter_ = e.stringParameter;
            for (Component* c : receivers) {
                if (!c->HasOp(e.function)) continue;
                received = true;
                c->CallOp(e.function);
                if (!Live()) break;
            }
            eventParameter_.clear();
            if (!received && warnedMissing_.insert("event:" + e.function).second)
                Log::Warn("Animator on '{}': event '{}' of state '{}' has no receiver", gameObject().name,
                          e.function, controller_->states[state].name);
            // A receiver may have destroyed or disabled the object, or jumped to another state.
            if (!Live() || state_ != state) return false;
        }
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0 || !Live()) return;
    float rate = dt * speed;
    if (!(rate > 0)) return;  // paused: no time passes, no event fires, no transition is taken
    TryTransition();
    // Looked up after the first TryTransition, which may have changed state_.
    const AnimatorState& st = controller_->states[state_];
    float from = time_;
    float to = time_ + rate * st.speed;
    bool includeStart = atStart_;
    if (to > from) {
        // The time is stored before the events fire; stored afterwards, it would overwrite the
        // start time set by a receiver that calls Play.
        time_ = to;
        atStart_ = false;
        if (!FireEvents(from, to, includeStart)) return;
    }
    if (!Live()) return;
    TryTransition();
}

void Animator::Update() {
    Step(Time::deltaTime());
}

}  // namespace eng

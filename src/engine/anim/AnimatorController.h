#pragma once
// The data of an animator: parameters, states with clips, transitions and clip events. One controller is
// shared by every object built from the same template; the per-object state lives in Animator. It is
// content: loaded from JSON, never written in code, so attack rhythms are tuned without a rebuild.
//
//   {"parameters": {"moving": "bool", "attacktrigger": "trigger"},
//    "defaultState": "idle",
//    "states": [{"name": "idle", "length": 1.0, "loop": true},
//               {"name": "attack", "length": 0.5, "speed": 1.0,
//                "events": [{"time": 0.25, "function": "Shot"}, {"time": 0.5, "function": "AfterAttack"}]}],
//    "transitions": [{"from": "any", "to": "attack", "conditions": [{"parameter": "attacktrigger"}]},
//                    {"from": "attack", "to": "idle", "exitTime": 1.0},
//                    {"from": "idle", "to": "run", "conditions": [{"parameter": "moving", "value": true}]}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"

namespace eng {

/// A call made when a clip's playback passes `time` seconds.
struct AnimationEvent {
    float time = 0;
    /// The named operation called on every component of the object that registered it.
    std::string function;
    /// Readable by the receiver through Animator::eventParameter() during the call.
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    /// Seconds at speed 1.
    float length = 1;
    bool loop = false;
    /// Sorted by time.
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    /// Playback speed multiplier.
    float speed = 1;
};

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    /// A bool must have this value; a trigger must be set (and is consumed by the transition).
    bool value = true;
};

struct AnimatorTransition {
    /// State index, or -1 for a transition from any state.
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the source state after which the transition may fire; negative for none.
    float exitTime = -1;
    /// For transitions from any state: may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    /// Checked in order; the first that holds wins. Any-state transitions come before the others.
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    /// Parses the JSON form above; throws std::runtime_error naming the fault.
    static AnimatorController FromJson(const Json& j, const std::string& name = "");
    /// Reads a controller file once and shares it afterwards (keyed by path).
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    int FindState(const std::string& stateName) const;
    int FindParameter(const std::string& paramName) const;
};

}  // namespace eng

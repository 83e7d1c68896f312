/*
 * Turns animator JSON into a controller with its names resolved to indices, and shares loaded
 * controllers by path. FromJson reads parameters and states first, because the default state,
 * transitions and conditions are looked up among them. A reference to an unknown name throws with
 * the place of the fault, so Animator can use the indices of a parsed controller without checking
 * them. Load adds the cache and takes a fallback name from the path.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/base/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace eng {

namespace {

// Only builds the error; the caller throws it.
std::runtime_error Fault(const std::string& where, const std::string& what) {
    return std::runtime_error("animator " + (where.empty() ? std::string("(unnamed)") : where) + ": " + what);
}

// The fallback covers a missing key only. A key that is present with another type throws, so a
// mistyped number does not quietly become the default.
float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw Fault(where, std::string("'") + key + "' must be a number");
    return j[key].get<float>();
}

}  // namespace

int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Animator uses this index for its own values too, so the parameter order must not change while an
// Animator is bound to the controller.
int AnimatorController::FindParameter(const std::string& paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

AnimatorController AnimatorController::FromJson(const Json& j, const std::string& name) {
    AnimatorController c;
    c.name = j.value("name", name);
    const std::string& where = c.name;
    if (!j.is_object()) throw Fault(where, "expected an object");

    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        if (!ps.is_object()) throw Fault(where, "'parameters' maps names to \"bool\" or \"trigger\"");
        for (auto& [pname, kind] : ps.items()) {
            AnimatorParameter p;
            p.name = pname;
            std::string k = kind.is_string() ? kind.get<std::string>() : kind.value("type", "");
            if (k == "bool")
                p.type = AnimatorParameterType::Bool;
            else if (k == "trigger")
                p.type = AnimatorParameterType::Trigger;
            else
                throw Fault(where, "parameter '" + pname + "' has unknown type '" + k + "'");
            // Only the object form can carry a default; the short form "moving": "bool" starts as
            // false.
            if (kind.is_object()) p.defaultValue = kind.value("default", false);
            c.parameters.push_back(std::move(p));
        }
    }

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        throw Fault(where, "needs at least one state in 'states'");
    for (const Json& s : j["states"]) {
        AnimatorState st;
        st.name = s.value("name", "");
        if (st.name.empty()) throw Fault(where, "a state has no name");
        // Lookups return the first match, so a second state of the same name could not be reached.
        // Only the states stored so far are searched, so a state does not clash with itself.
        if (c.FindState(st.name) >= 0) throw Fault(where, "state '" + st.name + "' appears twice");
        // The clip's fields may sit in a "clip" object or directly in the state. Speed is read
        // from the state in both forms.
        const Json& clip = s.contains("clip") ? s["clip"] : s;
        std::string sw = where + "/" + st.name;
        st.clip.name = clip.value("name", st.name);
        st.clip.length = Number(clip, "length", 1, sw);
        // Animator divides by the length. The negated test also refuses NaN, which length <= 0
        // would let through.
        if (!(st.clip.length > 0)) throw Fault(sw, "clip length must be positive");
        st.clip.loop = clip.value("loop", false);
        st.speed = Number(s, "speed", 1, sw);
        if (st.speed < 0) throw Fault(sw, "speed must not be negative");
        if (clip.contains("events")) {
            for (const Json& e : clip["events"]) {
                AnimationEvent ev;
                ev.time = Number(e, "time", 0, sw);
                ev.function = e.value("function", "");
                ev.stringParameter = e.value("string", "");
                if (ev.function.empty()) throw Fault(sw, "an event has no 'function'");
                // Both ends are allowed: in a 0.5 s clip an event at 0.5 fires when playback
                // reaches the end.
                if (ev.time < 0 || ev.time > st.clip.length)
                    throw Fault(sw, "event '" + ev.function + "' lies outside the clip");
                st.clip.events.push_back(std::move(ev));
            }
            // The stable sort keeps events with equal times in file order, which is also the order
            // they fire in.
            std::stable_sort(
                st.clip.events.begin(), st.clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        c.states.push_back(std::move(st));
    }

    std::string def = j.value("defaultState", c.states.front().name);
    c.defaultState = c.FindState(def);
    if (c.defaultState < 0) throw Fault(where, "default state '" + def + "' does not exist");

    // Two lists keep the file order within each kind while any-state transitions go first. A file
    // listing idle to run, then any to attack, is checked as attack, then run, so attack wins if
    // both hold.
    std::vector<AnimatorTransition> fromAny, fromState;
    if (j.contains("transitions")) {
        for (const Json& t : j["transitions"]) {
            AnimatorTransition tr;
            std::string from = t.value("from", "any");
            std::string to = t.value("to", "");
            // With "any", or no "from" at all, tr.from keeps its default of -1.
            if (from != "any") {
                tr.from = c.FindState(from);
                if (tr.from < 0) throw Fault(where, "transition from unknown state '" + from + "'");
            }
            tr.to = c.FindState(to);
            if (tr.to < 0) throw Fault(where, "transition to unknown state '" + to + "'");
            tr.exitTime = Number(t, "exitTime", -1, where);
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            if (t.contains("conditions")) {
                for (const Json& cj : t["conditions"]) {
                    AnimatorCondition cond;
                    cond.parameter = cj.value("parameter", "");
                    cond.value = cj.value("value", true);
                    if (c.FindParameter(cond.parameter) < 0)
                        throw Fault(where, "condition on unknown parameter '" + cond.parameter + "'");
                    tr.conditions.push_back(std::move(cond));
                }
            }
            // With neither, nothing would hold the transition back, and it would fire as soon as
            // its source state was entered.
            if (tr.conditions.empty() && tr.exitTime < 0)
                throw Fault(where,
                            "transition " + from + " -> " + to + " has neither conditions nor an exit time");
            (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
        }
    }
    c.transitions = std::move(fromAny);
    c.transitions.insert(c.transitions.end(), fromState.begin(), fromState.end());
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // The lock is held while the file is read and parsed, so threads asking for the same path
    // cause one load. The others wait, even for different paths.
    std::lock_guard lock(mu);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Json j;
    try {
        j = LoadJsonFile(path);
    } catch (const JsonError& e) {
        throw std::runtime_error(std::string("animator file: ") + e.what());
    }
    // "data/boss.anim.json" becomes "boss". Without a slash, npos + 1 wraps to 0 and the whole
    // path is kept.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    auto c = std::make_shared<const AnimatorController>(FromJson(j, stem));
    // Reached only after a successful parse, so a failed load is tried again on the next call.
    cache.emplace(path, c);
    return c;
}

}  // namespace eng

#pragma once
// Runs named delayed calls and timed routines on the game clock. Entries hold their component through a
// Ref, so a call or routine whose component died is dropped, never run. Nothing on scaled time runs while
// the time scale is 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    void Invoke(Component& owner, const std::string& op, float delay, float repeatRate = -1);
    void Cancel(const Component& owner, const std::string& op);
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& op) const;

    RoutineHandle Start(Component& owner, Routine r);
    void Stop(RoutineHandle h);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle h) const;

    /// Runs what is due; called once per frame after Update.
    void Update();
    void Clear();
    size_t pendingCalls() const;
    size_t runningRoutines() const { return routines_.size(); }

private:
    struct Call {
        float due;
        std::uint64_t seq;
        Ref<Component> owner;
        const Component* key;
        std::string op;
        float repeat;
        bool cancelled = false;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* key;
        Routine::Handle h;
        bool stopped = false;
    };
    bool Ready(const RoutineEntry& e) const;
    void RunCalls();
    void RunRoutines();

    std::vector<Call> calls_;  // a heap on (due, seq); cancelled entries are skipped when they come up
    std::vector<Call> batch_;  // the calls being run this frame
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t nextRoutine_ = 0;
};

}  // namespace eng

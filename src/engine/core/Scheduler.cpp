/*
 * Runs delayed operations and coroutines on behalf of components. Invoke queues calls in a heap
 * and RunCalls moves the due ones to batch_ before running them; Start runs a routine to its first
 * wait, whose wake condition the awaiters store in the promise for Ready to test. Cancelling and
 * stopping just set flags, and entries are dropped in later passes. Entries hold a Ref to tell
 * whether the owner lives and a raw key to match it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() {
    Clear();
}

namespace {
// Min-heap on (due, seq): the earliest call, and among equals the first made, is at the front.
struct Later {
    template <class C>
    bool operator()(const C& a, const C& b) const {
        // Standard heaps put the greatest element in front, so the test is reversed: due 2 ranks
        // below due 1, and 1 comes out first.
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

void Scheduler::Invoke(Component& owner, const std::string& op, float delay, float repeatRate) {
    calls_.push_back(Call{Time::time() + std::max(0.f, delay), ++nextSeq_, Ref<Component>(&owner), &owner, op,
                          repeatRate});
    std::push_heap(calls_.begin(), calls_.end(), Later{});
}

// Marks instead of erasing: removal would break the heap order of calls_ and the index walk over
// batch_.
void Scheduler::Cancel(const Component& owner, const std::string& op) {
    for (auto* list : {&calls_, &batch_})
        for (auto& c : *list)
            if (c.key == &owner && c.op == op) c.cancelled = true;
}

void Scheduler::CancelAll(const Component& owner) {
    for (auto* list : {&calls_, &batch_})
        for (auto& c : *list)
            if (c.key == &owner) c.cancelled = true;
}

// A one-time call already moved to batch_ no longer counts.
bool Scheduler::IsInvoking(const Component& owner, const std::string& op) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.key == &owner && c.op == op && c.owner) return true;
    return false;
}

size_t Scheduler::pendingCalls() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

RoutineHandle Scheduler::Start(Component& owner, Routine r) {
    RoutineEntry e{++nextRoutine_, Ref<Component>(&owner), &owner, r.Release()};
    RoutineHandle handle{e.id};
    // Like a frame's resume: run up to the first wait at once.
    e.h.resume();
    // Routines suspend at their end instead of freeing themselves, so a finished one must be
    // destroyed by hand here.
    if (e.h.done()) {
        e.h.destroy();
        return handle;
    }
    routines_.push_back(std::move(e));
    return handle;
}

// A routine may stop itself while running, so its frame is left for RunRoutines to destroy.
void Scheduler::Stop(RoutineHandle h) {
    for (auto& e : routines_)
        if (e.id == h.id) e.stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : routines_)
        if (e.key == &owner) e.stopped = true;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    for (auto& e : routines_)
        if (e.id == h.id && !e.stopped && e.owner) return true;
    return false;
}

bool Scheduler::Ready(const RoutineEntry& e) const {
    using K = Routine::promise_type::Kind;
    auto& p = e.h.promise();
    switch (p.kind) {
        case K::Scaled:
            return Time::timeScale() > 0 && Time::time() >= p.wakeAt;
        case K::Unscaled:
            return Time::unscaledTime() >= p.wakeAt;
        case K::Frame:
            // A wait begun in frame 10 ends in frame 11 at the earliest.
            return Time::frameCount() > p.frame;
        case K::Until:
            return p.until && p.until();
        case K::None:
            return true;
    }
    return true;
}

void Scheduler::RunCalls() {
    if (Time::timeScale() <= 0) return;
    const float now = Time::time();
    // Take what is due first: calls made while running land in calls_ and wait for a later frame.
    while (!calls_.empty() && calls_.front().due <= now) {
        std::pop_heap(calls_.begin(), calls_.end(), Later{});
        batch_.push_back(std::move(calls_.back()));
        calls_.pop_back();
    }
    for (size_t i = 0; i < batch_.size(); ++i) {
        if (batch_[i].cancelled) continue;  // a call earlier in this batch may have cancelled it
        Component* comp = batch_[i].owner.Get();
        if (!comp) continue;
        if (batch_[i].repeat > 0) {
            Call again = batch_[i];
            // Counted from the planned time, not from now, so lateness does not add up: due 1.0,
            // rate 0.5 and run at 1.1 gives 1.5. The repeat is queued before the operation runs,
            // so the operation can cancel it.
            again.due = batch_[i].due + batch_[i].repeat;
            again.seq = ++nextSeq_;
            calls_.push_back(std::move(again));
            std::push_heap(calls_.begin(), calls_.end(), Later{});
        }
        std::string op = batch_[i].op;
        if (!comp->CallOp(op)) Log::Error("Invoke: no operation '{}' on {}", op, comp->name());
    }
    batch_.clear();
}

void Scheduler::RunRoutines() {
    // Routines started during the loop have already run to their first wait and are resumed in a
    // later pass at the earliest.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || !e.owner || e.h.done()) continue;
        if (!Ready(e)) continue;
        Routine::Handle h = e.h;
        h.resume();  // may start new routines: routines_ can grow, so e is not used after this
    }
    // Handles do not own their frames, so destroy comes first and the empty handle then marks the
    // entry for erasing.
    for (auto& e : routines_)
        if (e.stopped || !e.owner || e.h.done()) {
            e.h.destroy();
            e.h = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.h; });
}

void Scheduler::Update() {
    RunCalls();
    RunRoutines();
}

void Scheduler::Clear() {
    calls_.clear();
    for (auto& e : routines_)
        if (e.h) e.h.destroy();
    routines_.clear();
}

// ---- awaiters ----
std::suspend_always Routine::promise_type::await_transform(Wait w) {
    kind = Kind::Scaled;
    // Wait{1.5f} at time 10 gives 11.5.
    wakeAt = Time::time() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    kind = Kind::Unscaled;
    wakeAt = Time::unscaledTime() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    kind = Kind::Frame;
    frame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = Kind::Until;
    until = std::move(w.pred);
    return {};
}

}  // namespace eng

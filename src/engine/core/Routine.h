#pragma once
// Timed routines as C++ coroutines: a component writes
//     eng::Routine Flow() { co_await eng::Wait{1.0f}; DoThing(); co_await eng::WaitRealtime{0.5f}; ... }
// and starts it with StartRoutine(Flow()). Waits count game time unless they say otherwise, so a paused
// game holds its routines; a routine dies with the component that started it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

/// Wait this many seconds of scaled game time.
struct Wait {
    float seconds;
};
/// Wait this many seconds of unscaled time (runs while paused).
struct WaitRealtime {
    float seconds;
};
/// Wait until the next frame.
struct WaitFrame {};
/// Wait until the predicate holds (checked once per frame). GCC 12 destroys a lambda temporary inside a
/// co_await expression twice: capture only trivially destructible values (pointers, numbers) in the
/// predicate, or build the WaitUntil as a named local and co_await std::move(it).
struct WaitUntil {
    std::function<bool()> pred;
};

class Routine {
public:
    struct promise_type {
        enum class Kind { None, Scaled, Unscaled, Frame, Until };
        Kind kind = Kind::None;
        float wakeAt = 0;
        long long frame = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(Wait w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Identifies a started routine for StopRoutine; 0 is none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace eng

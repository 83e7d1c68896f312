#pragma once
// Multicast event. Handlers may subscribe or unsubscribe (themselves or others) while it is raised:
// removal only blanks the slot, and slots are compacted once the outermost raise has finished.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Returns an id for Unsubscribe. Handlers added during a raise run from the next raise on.
    SubscriptionId Subscribe(Handler h) {
        SubscriptionId id = ++nextId_;
        slots_.push_back({id, std::move(h)});
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        for (auto& s : slots_)
            if (s.id == id) {
                s.id = 0;
                s.fn = nullptr;
                dirty_ = true;
            }
        if (depth_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i].id == 0) continue;
            Handler fn = slots_[i].fn;  // copy: the handler may unsubscribe itself
            fn(args...);
        }
        --depth_;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& s : slots_) {
            s.id = 0;
            s.fn = nullptr;
        }
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t c = 0;
        for (auto& s : slots_) c += s.id != 0;
        return c;
    }

private:
    struct Slot {
        SubscriptionId id;
        Handler fn;
    };
    void Compact() {
        if (!dirty_) return;
        std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
        dirty_ = false;
    }
    std::vector<Slot> slots_;
    SubscriptionId nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

/// Unsubscribes when it goes out of scope: a component keeps one per event it listens to.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& ev, typename Event<Args...>::Handler h) {
        SubscriptionId id = ev.Subscribe(std::move(h));
        Event<Args...>* p = &ev;
        undo_ = [p, id] { p->Unsubscribe(id); };
    }
    Subscription(Subscription&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            undo_ = std::exchange(o.undo_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (undo_) std::exchange(undo_, nullptr)();
    }

private:
    std::function<void()> undo_;
};

}  // namespace eng

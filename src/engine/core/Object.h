#pragma once
// Base of everything that can be destroyed while others still hold it. Holders keep a Ref, never a raw
// pointer across frames: a Ref resolves to null once its target is gone.
#include <memory>

namespace eng {

namespace detail {
struct Anchor {
    void* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { anchor_->target = nullptr; }

    /// Shared with every Ref to this object; its target turns null when the object dies.
    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

/// A handle that tells whether its target still exists.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) {
            anchor_ = static_cast<const Object*>(obj)->anchor();
            ptr_ = obj;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }
    /// True when the handle once pointed at something that has since died.
    bool Expired() const { return anchor_ && !anchor_->target; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace eng

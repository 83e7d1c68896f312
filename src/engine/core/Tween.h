#pragma once
// Tweens: values driven from a start to an end over time, with easing, loops, delays and sequences.
// A tween captures its start value when it begins (after its delay), runs on game time unless set to
// unscaled, and dies silently with its target object. Handles are weak: a finished tween reads as gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};
enum class LoopType { Restart, Yoyo };

/// Eased progress for t in [0, 1].
float Evaluate(Ease e, float t);

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    /// loops = -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType t = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = t;
        return *this;
    }
    Tween& SetDelay(float s) {
        delay_ = s;
        return *this;
    }
    /// Unscaled time: runs while the game is paused (popups of the pause screen).
    Tween& SetUpdate(bool unscaled) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& SetTarget(const Object* o);
    Tween& OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    Tween& OnKill(std::function<void()> f) {
        onKill_ = std::move(f);
        return *this;
    }

    /// Stops it; with complete the end state is applied and OnComplete runs first.
    void Kill(bool complete = false);
    /// Jumps to the end (of the last loop), fires OnComplete and dies.
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool IsActive() const { return !dead_; }
    bool IsPlaying() const { return !dead_ && !paused_; }
    /// One loop's length.
    float Duration() const { return duration_; }
    /// All loops (infinite for endless loops).
    float FullDuration() const;
    float Elapsed() const { return elapsed_; }
    bool unscaled() const { return unscaled_; }
    /// Target is gone (the tween will die without applying).
    bool TargetGone() const { return hasTarget_ && (!target_ || !target_->target); }

    /// Advances by dt seconds; returns false once finished or killed.
    bool Advance(float dt);

protected:
    Tween() = default;
    /// Called once when the tween begins (after the delay), to capture start values.
    virtual void Begin() {}
    /// Applies eased progress (0..1, may overshoot for back/elastic easing).
    virtual void Apply(float eased) = 0;
    /// Sets the position inside the tween directly (sequence children).
    void Goto(float elapsed, bool fireCallbacks);
    float duration_ = 0;
    friend class Sequence;
    friend class TweenManager;

private:
    void Finish(bool runComplete);
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float delayLeft_ = -1;
    float elapsed_ = 0;
    bool begun_ = false, dead_ = false, paused_ = false, unscaled_ = false, inSequence_ = false;
    bool hasTarget_ = false;
    std::shared_ptr<detail::Anchor> target_;
    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

/// A tween over a value of type T through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {
        duration_ = duration;
    }
    /// Start from this value instead of the current one.
    ValueTween& From(T start) {
        start_ = start;
        fixedStart_ = true;
        return *this;
    }

protected:
    void Begin() override {
        if (!fixedStart_) start_ = get_();
    }
    void Apply(float e) override { set_(Mix(start_, end_, e)); }

private:
    static T Mix(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, Color>)
            return Color::Lerp(a, b, t);
        else if constexpr (std::is_same_v<T, Quat>)
            return Quat::Slerp(a, b, t);
        else
            return a + (b - a) * t;
    }
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{}, end_{};
    bool fixedStart_ = false;
};

/// Children placed on a timeline: Append after the end, Join with the last appended, Insert at a time.
class Sequence : public Tween {
public:
    Sequence() { SetEase(Ease::Linear); }
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t);
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendInterval(float s);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);

protected:
    void Apply(float eased) override { ApplyTime(eased * duration_); }
    void ApplyTime(float t);

private:
    friend class Tween;
    struct Entry {
        float start;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Add(float at, TweenPtr t);
    std::vector<Entry> entries_;
    float lastStart_ = 0;
    float prevTime_ = -1;
};

/// Owns the live tweens and advances them once per frame.
class TweenManager {
public:
    /// Starts managing t (it plays from the next update).
    TweenPtr Add(TweenPtr t);
    void Update(float scaledDt, float unscaledDt);
    /// Kills every tween whose target is o.
    int Kill(const Object* o, bool complete = false);
    void Clear();
    size_t count() const { return live_.size(); }

private:
    std::vector<TweenPtr> live_;
    bool updating_ = false;
    bool clearRequested_ = false;
};

/// The running engine's tween manager.
TweenManager& ActiveTweens();

/// Builders that register with the running engine's tween manager.
namespace Tweens {
template <class T>
std::shared_ptr<ValueTween<T>> To(const Object* target, std::function<T()> get,
                                  std::function<void(const T&)> set, T end, float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    t->SetTarget(target);
    ActiveTweens().Add(t);
    return t;
}
TweenPtr Float(const Object* target, std::function<float()> get, std::function<void(const float&)> set,
               float end, float duration);
std::shared_ptr<Sequence> NewSequence(const Object* target = nullptr);
/// A tween that does nothing for s seconds, then completes (timers driven by tweens).
TweenPtr Delay(const Object* target, float s, std::function<void()> done);
TweenPtr Scale(Transform& t, Vec3 end, float duration);
TweenPtr Scale(Transform& t, float end, float duration);
TweenPtr Move(Transform& t, Vec3 end, float duration);
TweenPtr LocalMove(Transform& t, Vec3 end, float duration);
TweenPtr Rotate(Transform& t, Vec3 eulerEnd, float duration);
TweenPtr LocalRotate(Transform& t, Vec3 eulerEnd, float duration);
int Kill(const Object* target, bool complete = false);
}  // namespace Tweens

}  // namespace eng

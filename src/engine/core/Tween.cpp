/*
 * Drives values over time: the manager advances each live tween once per update, and the tween
 * turns its elapsed time into loop progress, eases it and hands it to Apply. A sequence is itself
 * a tween whose Apply places its children on a timeline, so the manager skips and drops tweens
 * that belong to one. The begun and dead flags order the life of a tween: start values are
 * captured once before the first Apply, and a dead tween is never advanced again. Callbacks may
 * add or kill tweens in the middle of an update, which is why flags are checked again after them
 * and removal waits for the end.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

float Evaluate(Ease e, float t) {
    // The back curves dip below 0 or rise above 1 on the way but still meet the ends: InBack at t
    // = 1 gives c3 - c1 = 1.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            // Each bounce is the same parabola, shifted and lifted. At t = 1 this one gives 7.5625
            // * (0.125 / 2.75)^2 + 0.984375 = 1, so the curve lands on its end.
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic:
            // The formula only comes close to 0 and 1 at the ends, so they are returned exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

Tween& Tween::SetTarget(const Object* o) {
    // Kept apart from target_ so that a tween without a target is not taken for one whose target
    // has died.
    hasTarget_ = o != nullptr;
    target_ = o ? o->anchor() : nullptr;
    return *this;
}

float Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

void Tween::Goto(float e, bool fireCallbacks) {
    float p = 1;
    int loop = 0;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(e / duration_));
        float local = e - static_cast<float>(loop) * duration_;
        // The very end belongs to the last loop, not to the start of another. With duration 1 and
        // 3 loops, e = 3 gives loop 3, which becomes loop 2 with local = 1.
        if (loops_ > 0 && loop >= loops_) {
            loop = loops_ - 1;
            local = duration_;
        }
        p = std::clamp(local / duration_, 0.f, 1.f);
    } else if (loops_ > 0) {
        loop = loops_ - 1;
    }
    // Odd loops run backwards before easing: with duration 1, e = 1.25 is loop 1 at 0.25, so p
    // becomes 0.75. After an even number of loops a yoyo thus ends at its start value.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    Apply(Evaluate(ease_, p));
    if (fireCallbacks && onUpdate_) onUpdate_();
}

bool Tween::Advance(float dt) {
    if (dead_) return false;
    if (TargetGone()) {
        dead_ = true;
        return false;
    }
    if (paused_) return true;
    // A negative value means the delay has not been loaded yet; loading it here lets SetDelay be
    // called after the tween was registered.
    if (delayLeft_ < 0) delayLeft_ = delay_;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // Time left over from the delay goes to the tween: with 0.5 left and dt = 0.6, it starts
        // 0.1 in.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
        if (onStart_) onStart_();
        // onStart_ may have killed the tween, and then nothing must be applied.
        if (dead_) return false;
    }
    elapsed_ += dt;
    float full = FullDuration();
    if (elapsed_ >= full) {
        elapsed_ = full;
        Goto(full, true);
        Finish(true);
        return false;
    }
    Goto(elapsed_, true);
    return !dead_;
}

void Tween::Finish(bool runComplete) {
    if (dead_) return;
    // Set before the callbacks, so a Kill from inside one returns at once and neither runs twice.
    // onKill_ also runs after a normal finish.
    dead_ = true;
    if (runComplete && onComplete_) onComplete_();
    if (onKill_) onKill_();
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    if (complete && !TargetGone()) {
        // A tween killed before its first step still needs its start value, since Apply mixes from
        // it. onStart_ is not run here.
        if (!begun_) {
            begun_ = true;
            Begin();
        }
        if (loops_ < 0)
            Apply(Evaluate(ease_, 1));  // the end of a loop
        else
            Goto(FullDuration(), false);
    }
    Finish(complete);
}

// ---- Sequence ----

void Sequence::Add(float at, TweenPtr t) {
    // The child's delay is folded into its start, because ApplyTime never reads it. Appending a 2
    // s tween with a 0.5 s delay at 1 s starts it at 1.5 and extends the sequence to 3.5.
    at += std::max(0.f, t->delay_);
    t->delay_ = 0;
    t->inSequence_ = true;
    entries_.push_back({at, t, nullptr});
    // An endless child counts as one loop, or the sequence would have no finite length.
    duration_ = std::max(duration_, at + (std::isinf(t->FullDuration()) ? t->Duration() : t->FullDuration()));
}

Sequence& Sequence::Append(TweenPtr t) {
    // Remembered before Add extends duration_, so a following Join starts together with this
    // tween. Insert and AppendInterval leave it alone.
    lastStart_ = duration_;
    Add(duration_, std::move(t));
    return *this;
}
Sequence& Sequence::Join(TweenPtr t) {
    Add(lastStart_, std::move(t));
    return *this;
}
Sequence& Sequence::Insert(float at, TweenPtr t) {
    Add(at, std::move(t));
    return *this;
}
Sequence& Sequence::AppendInterval(float s) {
    duration_ += std::max(0.f, s);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    return InsertCallback(duration_, std::move(f));
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    entries_.push_back({at, nullptr, std::move(f)});
    duration_ = std::max(duration_, at);
    return *this;
}

void Sequence::ApplyTime(float t) {
    if (t < prevTime_) {
        // A new loop (or the way back of a yoyo) replays the timeline.
        for (auto& e : entries_) e.fired = false;
        prevTime_ = -1;
    }
    for (auto& e : entries_) {
        if (e.callback) {
            // prevTime_ is -1 before the first pass, so a callback placed at 0 fires too.
            if (!e.fired && t >= e.start && prevTime_ < e.start + 1e-7f) {
                e.fired = true;
                e.callback();
            }
            continue;
        }
        Tween& c = *e.tween;
        if (c.dead_ || c.TargetGone()) continue;
        if (t < e.start) {
            // A child that has begun is put back to its start when the timeline is before it
            // again; one that has not begun has no start value to apply.
            if (c.begun_) c.Goto(0, false);
            continue;
        }
        // Start values are captured once and kept for later loops, so a replay does not begin from
        // where the last one ended.
        if (!c.begun_) {
            c.begun_ = true;
            c.Begin();
            if (c.onStart_) c.onStart_();
        }
        float local = std::min(t - e.start, c.FullDuration());
        c.Goto(local, true);
        if (!e.fired && local >= c.FullDuration()) {
            e.fired = true;
            if (c.onComplete_) c.onComplete_();
        }
    }
    prevTime_ = t;
}

// ---- manager ----

TweenPtr TweenManager::Add(TweenPtr t) {
    live_.push_back(t);
    return t;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    updating_ = true;
    // The count is fixed up front, so tweens added by callbacks wait for the next update.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = live_[i].get();  // live_ only grows while updating: Clear is deferred
        if (t->inSequence_) continue;
        t->Advance(t->unscaled() ? unscaledDt : scaledDt);
    }
    updating_ = false;
    // The whole list goes, including tweens added after the Clear call in the same update.
    if (clearRequested_) {
        clearRequested_ = false;
        live_.clear();
        return;
    }
    std::erase_if(live_, [](const TweenPtr& t) { return t->inSequence_ || !t->IsActive(); });
}

int TweenManager::Kill(const Object* o, bool complete) {
    if (!o) return 0;
    int killed = 0;
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the tween alive while its callbacks run.
        TweenPtr t = live_[i];
        if (t->IsActive() && t->target_ == o->anchor()) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::Clear() {
    if (updating_) {
        // Killing at once stops the tweens not yet reached in this update and runs their onKill_;
        // outside an update the list is emptied without callbacks.
        for (auto& t : live_) t->Kill();
        clearRequested_ = true;
        return;
    }
    live_.clear();
}

namespace Tweens {

TweenPtr Float(const Object* target, std::function<float()> get, std::function<void(const float&)> set,
               float end, float duration) {
    return To<float>(target, std::move(get), std::move(set), end, duration);
}

std::shared_ptr<Sequence> NewSequence(const Object* target) {
    auto s = std::make_shared<Sequence>();
    s->SetTarget(target);
    ActiveTweens().Add(s);
    return s;
}

TweenPtr Delay(const Object* target, float s, std::function<void()> done) {
    auto t = To<float>(
        target, [] { return 0.f; }, [](const float&) {}, 1.f, s);
    t->OnComplete(std::move(done));
    return t;
}

TweenPtr Scale(Transform& t, Vec3 end, float duration) {
    // The lambdas hold a bare pointer, so the game object is made the target: once it is gone,
    // Advance stops before calling them.
    Transform* p = &t;
    return To<Vec3>(
        &t.gameObject(), [p] { return p->localScale; }, [p](const Vec3& v) { p->localScale = v; }, end,
        duration);
}
TweenPtr Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3{end, end, end}, duration);
}
TweenPtr Move(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    // Writes the world position at each step, so the path does not follow a moving parent;
    // LocalMove does.
    return To<Vec3>(
        &t.gameObject(), [p] { return p->position(); }, [p](const Vec3& v) { p->setPosition(v); }, end,
        duration);
}
TweenPtr LocalMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return To<Vec3>(
        &t.gameObject(), [p] { return p->localPosition; }, [p](const Vec3& v) { p->localPosition = v; }, end,
        duration);
}
TweenPtr Rotate(Transform& t, Vec3 eulerEnd, float duration) {
    Transform* p = &t;
    return To<Quat>(
        &t.gameObject(), [p] { return p->rotation(); }, [p](const Quat& q) { p->setRotation(q); },
        Quat::Euler(eulerEnd), duration);
}
TweenPtr LocalRotate(Transform& t, Vec3 eulerEnd, float duration) {
    Transform* p = &t;
    return To<Quat>(
        &t.gameObject(), [p] { return p->localRotation; }, [p](const Quat& q) { p->localRotation = q; },
        Quat::Euler(eulerEnd), duration);
}
int Kill(const Object* target, bool complete) {
    return ActiveTweens().Kill(target, complete);
}

}  // namespace Tweens
}  // namespace eng

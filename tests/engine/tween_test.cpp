// Tweens: easing ends, loops, sequences, kill, pausing and dying with the target.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

// Gives each test its own engine, so tween counts start afresh, and Make supplies the objects that
// tweens are bound to.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& Make(const char* n) { return engine.scene().CreateObject(n); }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack,
                   Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
        // The ends are compared with a tolerance because the curves are computed in floating
        // point. The number printed on failure is the position of the curve in the Ease enum.
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, ScaleReachesEndAndCompletesOnce) {
    auto& go = Make("popup");
    go.transform().localScale = {0.01f, 0.01f, 0.01f};
    int done = 0;
    // Linear easing makes the midpoint easy to work out: at 0.15 of 0.3 seconds the scale is 0.01
    // + 1.09 / 2 = 0.555.
    Tweens::Scale(go.transform(), 1.1f, 0.3f)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    engine.Run(0.15);
    EXPECT_NEAR(go.transform().localScale.x, 0.555f, 0.03f);
    // Runs well past the end, so a second completion call or a tween left in the manager would
    // show.
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(go.transform().localScale.x, 1.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    auto& go = Make("drop");
    float value = 0;
    bool completed = false;
    auto t = Tweens::Float(
        &go, [&] { return value; }, [&](const float& v) { value = v; }, 10, 1.0f);
    t->OnComplete([&] { completed = true; });
    engine.Run(0.2);
    Destroy(go);
    engine.Frame(1.0f / 60);  // the object goes at the end of this frame
    // Sampled after the frame in which the target goes, because the tween may still write during
    // that frame.
    float at = value;
    // Longer than the whole one second tween, so a survivor would both change the value and
    // complete.
    engine.Run(2.0);
    EXPECT_EQ(value, at);  // never written after the target died
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
    auto& go = Make("seq");
    float a = 0, b = 0;
    std::vector<std::string> order;
    auto s = Tweens::NewSequence(&go);
    // The timeline is: a and b together from 0 to 0.3, a pause until 0.5, the callback at 0.5,
    // then a back to 0 until 0.65. Join starts with the tween appended before it and so adds
    // nothing to the duration.
    s->Append(Tweens::Float(
                  &go, [&] { return a; }, [&](const float& v) { a = v; }, 1, 0.3f))
        .Join(Tweens::Float(
            &go, [&] { return b; }, [&](const float& v) { b = v; }, 2, 0.3f))
        .AppendInterval(0.2f)
        .AppendCallback([&] { order.push_back("cb"); })
        .Append(Tweens::Float(
            &go, [&] { return a; }, [&](const float& v) { a = v; }, 0, 0.15f));
    s->OnComplete([&] { order.push_back("done"); });
    EXPECT_FLOAT_EQ(s->Duration(), 0.65f);
    // Stops inside the pause: both joined tweens have ended and the callback is still ahead.
    engine.Run(0.35);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_TRUE(order.empty());
    // Now at 0.55, past the callback but before the end, so "done" must not be in the list yet.
    engine.Run(0.2);
    EXPECT_EQ(order, std::vector<std::string>{"cb"});
    engine.Run(0.2);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(TweenTest, YoyoLoopsAndKillWithComplete) {
    auto& go = Make("pulse");
    float v = 0;
    auto t = Tweens::Float(
        &go, [&] { return v; }, [&](const float& x) { v = x; }, 1, 0.5f);
    // Two loops of 0.5 seconds go up and then back. At 0.75 the value is halfway down, and at 1.0
    // it rests at its start value 0, not at the target 1.
    t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    engine.Run(0.75);
    EXPECT_NEAR(v, 0.5f, 0.05f);  // on the way back
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(v, 0);
    float w = 0;
    bool done = false;
    auto endless = Tweens::Float(
        &go, [&] { return w; }, [&](const float& x) { w = x; }, 4, 1.0f);
    // With -1 loops the tween does not finish by itself, so the completion seen below can come
    // only from the kill.
    endless->SetLoops(-1).OnComplete([&] { done = true; });
    engine.Run(0.3);
    // Passing true moves the value to its end, 4, and calls OnComplete, although only 0.3 of the
    // first second has run.
    endless->Kill(true);
    EXPECT_FLOAT_EQ(w, 4);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PausedGameHoldsScaledTweensButNotUnscaledOnes) {
    auto& go = Make("ui");
    float scaled = 0, unscaled = 0;
    Tweens::Float(
        &go, [&] { return scaled; }, [&](const float& x) { scaled = x; }, 1, 0.5f);
    Tweens::Float(
        &go, [&] { return unscaled; }, [&](const float& x) { unscaled = x; }, 1, 0.5f)
        ->SetUpdate(true);
    // The time scale is static and outlives this engine, so it is set back to 1 at the end.
    // Otherwise later tests in the same process would start frozen.
    Time::setTimeScale(0);
    engine.Run(1.0);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 1);
    Time::setTimeScale(1);
}

TEST_F(TweenTest, KillByTarget) {
    auto& go = Make("a");
    float v = 0;
    Tweens::Float(
        &go, [&] { return v; }, [&](const float& x) { v = x; }, 1, 1);
    Tweens::Float(
        &go, [&] { return v; }, [&](const float& x) { v = x; }, 1, 1);
    engine.Frame(0.1f);
    // Returns how many tweens were killed. Both are counted, since they share the target object.
    EXPECT_EQ(Tweens::Kill(&go), 2);
    // The count is read after one more frame, so the test does not require Kill itself to remove
    // the tweens from the manager.
    engine.Frame(0.1f);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

}  // namespace

// Animator: transitions from parameters, clip events on game time, and no events while paused, disabled
// or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

// A hero-like controller: an attack clip whose events shoot and end the attack.
const char* kHero = R"({
  "parameters": {"moving": "bool", "attacktrigger": "trigger"},
  "defaultState": "idle",
  "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "run", "length": 0.5, "loop": true, "events": [{"time": 0.0, "function": "Step"}]},
    {"name": "attack", "length": 0.5,
     "events": [{"time": 0.25, "function": "Shot"}, {"time": 0.5, "function": "AfterAttack", "string": "attacking"}]}
  ],
  "transitions": [
    {"from": "any", "to": "attack", "conditions": [{"parameter": "attacktrigger"}]},
    {"from": "attack", "to": "idle", "exitTime": 1.0},
    {"from": "idle", "to": "run", "conditions": [{"parameter": "moving", "value": true}]},
    {"from": "run", "to": "idle", "conditions": [{"parameter": "moving", "value": false}]}
  ]
})";

// One delivered clip event, captured while it is being raised. The parameter is copied at that
// moment because the animator shows an empty one again afterwards.
struct Call {
    std::string op;
    float time;
    std::string parameter;
};

// Answers the three function names that kHero's events use, so an event raised on its object lands
// in calls. The call is logged before onCall runs, so a callback that destroys the object still
// leaves its entry.
class Receiver : public Component {
public:
    Receiver() {
        // The lambda takes op by value because it outlives the loop variable; the string literals
        // themselves live as long as the program.
        for (const char* op : {"Shot", "AfterAttack", "Step"})
            RegisterOp(op, [this, op] {
                calls.push_back({op, Time::time(), GetComponent<Animator>()->eventParameter()});
                if (onCall) onCall(op);
            });
    }
    std::vector<Call> calls;
    std::function<void(const std::string&)> onCall;
    int Count(const std::string& op) const {
        int n = 0;
        for (auto& c : calls) n += c.op == op;
        return n;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Builds one hero with an animator and a receiver, then runs a frame so that every test begins
    // after Start, in the default idle state.
    AnimatorTest() {
        controller =
            std::make_shared<const AnimatorController>(AnimatorController::FromJson(Json::parse(kHero)));
        go = &engine.scene().CreateObject("hero");
        animator = &go->AddComponent<Animator>(controller);
        receiver = &go->AddComponent<Receiver>();
        engine.Frame(0.01f);  // Start
    }
    // Steps of 0.01 s keep each event within about one step of its clip time, which the tolerances
    // in the tests rely on.
    void Run(float seconds) { engine.Run(seconds, 0.01f); }

    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
    // These three are borrowed from the scene inside engine. They must not be used once the object
    // has been destroyed and the frame has ended.
    GameObject* go;
    Animator* animator;
    Receiver* receiver;
};

TEST_F(AnimatorTest, TriggerPlaysAttackWhoseEventsFireAtTheirClipTimesThenReturnsToIdle) {
    animator->SetTrigger("attacktrigger");
    float start = Time::time();
    // 0.2 s stops short of the Shot event at 0.25 s; the next 0.1 s carries the clip past it.
    Run(0.2f);
    EXPECT_EQ(animator->currentState(), "attack");
    EXPECT_EQ(receiver->Count("Shot"), 0);
    Run(0.1f);
    ASSERT_EQ(receiver->Count("Shot"), 1);
    // The event can be seen at most one 0.01 s frame late, and the extra 0.001 absorbs float
    // rounding.
    EXPECT_NEAR(receiver->calls[0].time - start, 0.25f, 0.011f);
    // The total is now 0.55 s, past the clip's end at 0.5 s. AfterAttack sits exactly on that end,
    // so it has to fire before the exitTime transition leaves the state.
    Run(0.25f);
    ASSERT_EQ(receiver->Count("AfterAttack"), 1);
    EXPECT_EQ(receiver->calls[1].parameter, "attacking");
    EXPECT_EQ(animator->eventParameter(), "");
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FALSE(animator->GetBool("attacktrigger"));  // consumed by the transition
    // A further second would play the attack twice more if the trigger were still set or the clip
    // looped.
    Run(1.0f);
    EXPECT_EQ(receiver->Count("Shot"), 1);
}

TEST_F(AnimatorTest, NothingFiresWhilePausedAndTheClipResumesWhereItStopped) {
    animator->SetTrigger("attacktrigger");
    Run(0.2f);
    Time::setTimeScale(0);
    // The engine goes on taking frames here, but with a time scale of 0 no game time passes, so
    // the clip must not move.
    Run(5.0f);
    EXPECT_EQ(receiver->Count("Shot"), 0);
    // 0.2 s of a 0.5 s clip is 0.4; the tolerance allows for a step of 0.01 s, which is 0.02 in
    // normalized time.
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 0.03f);
    Time::setTimeScale(1);
    // From 0.2 s to 0.26 s the clip crosses 0.25 s. A clip that had restarted on resuming would be
    // at 0.06 s and raise nothing.
    Run(0.06f);
    EXPECT_EQ(receiver->Count("Shot"), 1);
}

TEST_F(AnimatorTest, PausedOnEntryAnEventAtTimeZeroWaitsForTimeToMove) {
    Time::setTimeScale(0);
    animator->SetBool("moving", true);
    Run(1.0f);
    EXPECT_EQ(receiver->Count("Step"), 0);
    Time::setTimeScale(1);
    // One short frame is enough both to be in run and to raise its event at time 0, which the
    // paused second held back.
    Run(0.01f);
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_EQ(receiver->Count("Step"), 1);
    Run(1.0f);  // two more loops of 0.5 s
    // One Step on entry and one at each of the two wraps, near 0.5 s and 1.0 s, makes three.
    EXPECT_EQ(receiver->Count("Step"), 3);
}

TEST_F(AnimatorTest, BoolsMoveBetweenStatesAndAnyStateTriggerDoesNotRestartOnItsOwn) {
    animator->SetBool("moving", true);
    // 0.05 s is far less than either clip's length: transitions with conditions and no exitTime do
    // not wait for the clip to end.
    Run(0.05f);
    EXPECT_EQ(animator->currentState(), "run");
    animator->SetBool("moving", false);
    Run(0.05f);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->SetTrigger("attacktrigger");
    Run(0.1f);
    EXPECT_EQ(animator->currentState(), "attack");
    // The "any" transition also applies to attack itself, so a trigger that stayed set would
    // re-enter it each frame and hold the time near zero. Instead it grows from about 0.2 to 0.4.
    float t = animator->normalizedTime();
    Run(0.1f);
    EXPECT_GT(animator->normalizedTime(), t);  // not restarted every frame
}

TEST_F(AnimatorTest, NoEventsOnAnInactiveObjectOrADisabledAnimator) {
    struct Case {
        const char* name;
        std::function<void()> off, on;
    };
    // Each case pairs a way to silence the animator with its undo, so the same checks run for
    // both.
    std::vector<Case> cases = {
        {"object inactive", [&] { go->SetActive(false); }, [&] { go->SetActive(true); }},
        {"animator disabled", [&] { animator->setEnabled(false); }, [&] { animator->setEnabled(true); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the log is emptied to make the counts belong to this
        // case alone.
        receiver->calls.clear();
        // Play has to rewind a clip that is already playing: the first case leaves attack at about
        // 0.3 s, past Shot, and the second still expects a Shot.
        animator->Play("attack");
        c.off();
        Run(1.0f);
        EXPECT_TRUE(receiver->calls.empty());
        c.on();
        // Had the clip advanced during the silent second, Shot would already be behind it; 0.3 s
        // of active time reaches 0.25 s.
        Run(0.3f);
        EXPECT_EQ(receiver->Count("Shot"), 1);
    }
}

TEST_F(AnimatorTest, AnEventThatDestroysTheObjectStopsTheRestOfTheFrame) {
    // A long frame covers both events; the first one kills the zombie.
    std::vector<std::string> seen;
    // seen is captured by reference, so it must outlive the frame in which the callback runs.
    receiver->onCall = [&](const std::string& op) {
        seen.push_back(op);
        if (op == "Shot") Destroy(*go);
    };
    animator->Play("attack");
    // 0.6 s passes 0.25 s and 0.5 s in one step. Without a check between events, AfterAttack would
    // still be raised on the destroyed object.
    engine.Frame(0.6f);
    EXPECT_EQ(seen, std::vector<std::string>{"Shot"});
    // The object is gone after the frame, so go, animator and receiver no longer point at anything
    // usable.
    EXPECT_EQ(engine.scene().Find("hero"), nullptr);
}

// Uses its own engine instead of the fixture, because the killer has to exist before the object
// with the animator.
TEST(AnimatorDestroy, AnObjectDestroyedEarlierInTheFrameRaisesNothing) {
    struct Killer : Component {
        // Empty during the first frame, so that frame only starts the components and destroys
        // nothing.
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(*victim);
        }
    };
    Engine engine;
    // Created first, so the killer updates before the zombie's animator in the same frame.
    auto& killer = engine.scene().CreateObject("killer").AddComponent<Killer>();
    auto& zombie = engine.scene().CreateObject("zombie");
    auto c = std::make_shared<const AnimatorController>(AnimatorController::FromJson(Json::parse(kHero)));
    auto& animator = zombie.AddComponent<Animator>(c);
    std::vector<std::string> seen;
    auto& r = zombie.AddComponent<Receiver>();
    r.onCall = [&](const std::string& op) { seen.push_back(op); };
    engine.Frame(0.01f);
    animator.Play("attack");
    killer.victim = &zombie;
    // Long enough to cross both attack events, so silence can only come from the earlier Destroy.
    engine.Frame(0.6f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AnimatorTest, EventsReachEveryComponentWithTheOperationOnTheSameObjectOnly) {
    // Joins after the fixture's first frame, so the animator must also reach receivers added later
    // than its own Start.
    auto& second = go->AddComponent<Receiver>();
    auto& other = engine.scene().CreateObject("other").AddComponent<Receiver>();
    animator->Play("attack");
    Run(0.3f);
    EXPECT_EQ(receiver->Count("Shot"), 1);
    EXPECT_EQ(second.Count("Shot"), 1);
    EXPECT_EQ(other.Count("Shot"), 0);
}

TEST(AnimatorLoop, LoopingClipFiresOncePerCycleEvenInLongFrames) {
    Engine engine;
    auto c = std::make_shared<const AnimatorController>(AnimatorController::FromJson(Json::parse(R"({
      "states": [{"name": "burst", "length": 0.1, "loop": true, "events": [{"time": 0.05, "function": "Shot"}]}]})")));
    auto& go = engine.scene().CreateObject("z");
    go.AddComponent<Animator>(c);
    auto& r = go.AddComponent<Receiver>();
    // A frame of zero length starts the components without moving the clip.
    engine.Frame(0.0f);
    engine.Frame(0.35f);  // crosses 0.05, 0.15, 0.25
    EXPECT_EQ(r.Count("Shot"), 3);
    // This brings the total to about 1.0 s. Events fall at 0.05, 0.15 and so on up to 0.95, which
    // makes ten, and the next at 1.05 is out of reach.
    engine.Run(0.65f, 0.02f);
    EXPECT_EQ(r.Count("Shot"), 10);
}

// Each faulty controller must be refused with a message that holds the given fragment and the name
// passed to FromJson. States without a length are accepted here, so those cases fail only for the
// fault they are about.
TEST(AnimatorData, ControllerFaultsAreNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "a", "length": 0}]})", "length must be positive"},
        {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 2, "function": "Shot"}]}]})",
         "outside the clip"},
        {R"({"states": [{"name": "a"}], "defaultState": "b"})", "default state 'b'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "unknown state 'b'"},
        {R"({"states": [{"name": "a"}, {"name": "b"}],
             "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "x"}]}]})",
         "unknown parameter 'x'"},
        {R"({"parameters": {"x": "float"}, "states": [{"name": "a"}]})", "unknown type 'float'"},
        {R"({"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
         "neither conditions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::FromJson(Json::parse(c.json), "zombie");
            // Reached only when nothing was thrown; it records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("zombie"), std::string::npos) << e.what();
        }
    }
}

}  // namespace

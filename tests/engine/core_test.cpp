// Lifecycle, destruction, scene loading, delayed calls and routines of the engine core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

// Every probe writes here, so the order of entries is the order of hooks across all objects. Being
// global, it outlives the engine and can still take OnDestroy entries while an engine is torn
// down.
std::vector<std::string> g_log;

// Logs each lifecycle hook as "id:Hook" and lets a test act from inside Update through onUpdate.
class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {
        // Registered by name so that Invoke, InvokeRepeating and CancelInvoke can refer to it.
        RegisterOp("Ping", [this] { g_log.push_back(id_ + ":Ping"); });
    }
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { g_log.push_back(id_ + ":Awake"); }
    void Start() override { g_log.push_back(id_ + ":Start"); }
    void Update() override {
        g_log.push_back(id_ + ":Update");
        // Callbacks meant to run once clear onUpdate through self. That must be their last
        // statement, because it destroys the closure that is running, with its captures.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(id_ + ":LateUpdate"); }
    void OnDestroy() override { g_log.push_back(id_ + ":OnDestroy"); }

private:
    std::string id_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
    Scene& scene() { return engine.scene(); }
    int Count(const std::string& s) { return static_cast<int>(std::count(g_log.begin(), g_log.end(), s)); }
    // Gives the first occurrence, or -1 when there is none. Since -1 is less than any position, a
    // "comes before" check proves nothing unless the earlier entry is known to exist.
    int IndexOf(const std::string& s) {
        auto it = std::find(g_log.begin(), g_log.end(), s);
        return it == g_log.end() ? -1 : static_cast<int>(it - g_log.begin());
    }
};

TEST_F(EngineTest, StartRunsBeforeFirstUpdateEvenForObjectsCreatedDuringUpdate) {
    auto& a = scene().CreateObject("a").AddComponent<Probe>("a");
    a.onUpdate = [this](Probe& self) {
        // Creates b in the middle of the Update walk, the case that could otherwise update an
        // object before its Start.
        if (Count("b:Awake") == 0) scene().CreateObject("b").AddComponent<Probe>("b");
        self.onUpdate = nullptr;
    };
    engine.Frame(0.016f);
    EXPECT_LT(IndexOf("a:Awake"), IndexOf("a:Start"));
    EXPECT_LT(IndexOf("a:Start"), IndexOf("a:Update"));
    EXPECT_EQ(Count("b:Awake"), 1);   // Awake at once
    EXPECT_EQ(Count("b:Update"), 0);  // no Update in the frame it was made
    engine.Frame(0.016f);
    // Guards the comparison below, which a missing Start at -1 would also satisfy.
    ASSERT_GE(IndexOf("b:Start"), 0);
    EXPECT_LT(IndexOf("b:Start"), IndexOf("b:Update"));
    EXPECT_EQ(Count("b:Start"), 1);
}

TEST(EngineLifetime, DroppingTheEngineGivesEveryComponentItsOnDestroy) {
    // Components unsubscribe from static events there; a handler left behind would outlive its object.
    g_log.clear();
    {
        // The inner scope destroys the engine before the log is checked.
        Engine engine;
        auto& kept = engine.scene().CreateObject("kept");
        // Keeps the object across scene loads only; the end of the engine must still reach it.
        engine.scene().DontDestroyOnLoad(kept);
        kept.AddComponent<Probe>("k");
        // The probe sits on a child of an object without components, so teardown has to go down
        // the hierarchy.
        auto& child = engine.scene().CreateObject("child", &engine.scene().CreateObject("root").transform());
        child.AddComponent<Probe>("c");
        engine.Frame(0.016f);
    }
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "k:OnDestroy"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c:OnDestroy"), 1);
}

TEST_F(EngineTest, InactiveObjectWakesOnlyWhenActivated) {
    auto& go = scene().CreateObject("x");
    // Must come before AddComponent, because on an active object Awake runs as soon as the
    // component is added.
    go.SetActive(false);
    go.AddComponent<Probe>("x");
    engine.Frame(0.016f);
    EXPECT_EQ(Count("x:Awake"), 0);
    EXPECT_EQ(Count("x:Update"), 0);
    go.SetActive(true);
    // Checked before the next frame: SetActive itself runs the postponed Awake, and Start follows
    // in the frame.
    EXPECT_EQ(Count("x:Awake"), 1);
    engine.Frame(0.016f);
    EXPECT_LT(IndexOf("x:Start"), IndexOf("x:Update"));
}

// Inherits every hook from Probe without naming one itself.
class QuietProbe : public Probe {
public:
    using Probe::Probe;
};

TEST_F(EngineTest, UpdatesGoInSceneOrderWhenComponentsJoinOlderObjects) {
    auto& a = scene().CreateObject("a");
    a.AddComponent<Probe>("a1");
    auto& b = scene().CreateObject("b");
    b.AddComponent<QuietProbe>("b1");
    engine.Frame(0.016f);
    // Joining objects made before the others, and a new object after them.
    b.AddComponent<Probe>("b2");
    a.AddComponent<QuietProbe>("a2");
    scene().CreateObject("c").AddComponent<Probe>("c1");
    // Lets the newcomers go through Start; the log is then cleared so that it holds exactly one
    // settled frame.
    engine.Frame(0.016f);
    g_log.clear();
    engine.Frame(0.016f);
    std::vector<std::string> updates;
    for (const std::string& s : g_log)
        if (s.ends_with(":Update")) updates.push_back(s);
    // The order is by object and then by component, not by time of joining: a2 was added after b1
    // yet runs before it. The parentheses round the vector keep its commas from splitting the
    // macro's arguments.
    EXPECT_EQ(updates,
              (std::vector<std::string>{"a1:Update", "a2:Update", "b1:Update", "b2:Update", "c1:Update"}));
}

// Leaves the Update walk when told to.
class Napper : public Component {
public:
    explicit Napper(std::string id) : id_(std::move(id)) {}
    // Opens the protected RestFromUpdate to the test.
    void Nap(bool on) { RestFromUpdate(on); }

protected:
    void Update() override { g_log.push_back(id_ + ":Update"); }

private:
    std::string id_;
};

TEST_F(EngineTest, AComponentRestingFromUpdateIsPassedOverUntilItComesBackInItsPlace) {
    auto& a = scene().CreateObject("a").AddComponent<Napper>("a");
    scene().CreateObject("b").AddComponent<Napper>("b");
    engine.Frame(0.016f);
    a.Nap(true);
    // Asking twice must be harmless: a stays out of the walk and b is still updated once.
    a.Nap(true);
    g_log.clear();
    engine.Frame(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:Update"}));
    a.Nap(false);
    // A second wake must not enter the component twice, which would show as two a:Update entries
    // below.
    a.Nap(false);
    g_log.clear();
    engine.Frame(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Update", "b:Update"}));
}

TEST_F(EngineTest, ActiveInHierarchyFollowsParentsAndReparenting) {
    auto& off = scene().CreateObject("off");
    off.SetActive(false);
    auto& on = scene().CreateObject("on");
    auto& child = scene().CreateObject("child", &on.transform());
    auto& grandchild = scene().CreateObject("grandchild", &child.transform());
    grandchild.AddComponent<Probe>("g");
    engine.Frame(0.016f);
    EXPECT_EQ(Count("g:Update"), 1);

    // Moves the whole branch under an inactive parent. The grandchild's own flag does not change,
    // yet it stops being active in the hierarchy.
    child.transform().SetParent(&off.transform());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    engine.Frame(0.016f);
    EXPECT_EQ(Count("g:Update"), 1);  // under an inactive parent it rests

    off.SetActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    // Switched off itself before it leaves the parent, so moving to the root must not bring it
    // back to life.
    child.SetActive(false);
    child.transform().SetParent(nullptr);
    EXPECT_FALSE(grandchild.activeInHierarchy());  // its own parent is still off
    child.SetActive(true);
    engine.Frame(0.016f);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    // Only the first and last frames ran with every ancestor active, hence two updates in all.
    EXPECT_EQ(Count("g:Update"), 2);
}

TEST_F(EngineTest, DestroyIsDeferredToFrameEndAndHandlesSeeItGone) {
    auto& victim = scene().CreateObject("victim");
    victim.AddComponent<Probe>("v");
    auto& child = scene().CreateObject("child", &victim.transform());
    // The handles follow the objects' lifetime, so they can be asked after the frame, when plain
    // references would dangle.
    Ref<GameObject> victimRef(&victim), childRef(&child);
    bool seenDuringFrame = false;
    auto& killer = scene().CreateObject("killer").AddComponent<Probe>("k");
    killer.onUpdate = [&](Probe& self) {
        Destroy(*victimRef);
        // Until the frame ends the handle still resolves, while lookups by name already leave the
        // object out.
        seenDuringFrame =
            static_cast<bool>(victimRef) && scene().Find("victim") == nullptr;  // still there, but not found
        self.onUpdate = nullptr;
    };
    engine.Frame(0.016f);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_TRUE(victimRef.Expired());
    EXPECT_EQ(Count("v:OnDestroy"), 1);
    // The removal comes after the LateUpdate pass, so nothing is torn down while other components
    // are still working in that frame.
    EXPECT_GT(IndexOf("v:OnDestroy"), IndexOf("k:LateUpdate"));
}

TEST_F(EngineTest, ObjectDestroyedMidFrameStaysReachableUntilFrameEnd) {
    auto& first = scene().CreateObject("first").AddComponent<Probe>("1");
    auto& second = scene().CreateObject("second").AddComponent<Probe>("2");
    auto& third = scene().CreateObject("third").AddComponent<Probe>("3");
    Ref<Probe> secondRef(&second);
    bool reachableLater = false;
    // first updates ahead of second and third, so second is already marked as destroyed when the
    // others have their turn.
    first.onUpdate = [&](Probe& self) {
        Destroy(second.gameObject());
        self.onUpdate = nullptr;
    };
    third.onUpdate = [&](Probe& self) {
        // The handle must still lead to the component here, with destroyed() as the way to tell
        // that it is on its way out.
        reachableLater = secondRef && secondRef->gameObject().destroyed();
        self.onUpdate = nullptr;
    };
    engine.Frame(0.016f);
    EXPECT_TRUE(reachableLater);
    EXPECT_EQ(Count("2:LateUpdate"), 0);  // a dead object does not act any more
    EXPECT_EQ(Count("2:OnDestroy"), 1);
    EXPECT_FALSE(secondRef);
}

TEST_F(EngineTest, FindByNameTagTypeAndPath) {
    auto& root = scene().CreateObject("Canvas");
    auto& panel = scene().CreateObject("Panel", &root.transform());
    panel.tag = "Enemy";
    panel.AddComponent<Probe>("p");
    // A slash separates parent and child names, beginning at a root object.
    EXPECT_EQ(scene().Find("Canvas/Panel"), &panel);
    EXPECT_EQ(scene().FindWithTag("Enemy"), &panel);
    EXPECT_EQ(scene().FindObjectOfType<Probe>()->name(), "Panel");
    // Only the root is switched off; the panel drops out of the ordinary lookups because its
    // parent is inactive.
    root.SetActive(false);
    EXPECT_EQ(scene().Find("Canvas/Panel"), nullptr);
    EXPECT_EQ(scene().FindIncludingInactive("Canvas/Panel"), &panel);
    EXPECT_EQ(scene().FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(scene().FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(EngineTest, TransformHierarchyComposesPositionRotationScale) {
    auto& parent = scene().CreateObject("p");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().localScale = {2, 2, 2};
    auto& child = scene().CreateObject("c", &parent.transform());
    child.transform().localPosition = {0, 0, 1};
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), and
    // moved by 10 to x = 12.
    Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // Works backwards: the offset (0, 0, 4) turned back is (-4, 0, 0), and divided by the scale of
    // 2 it gives a local x of -2.
    child.transform().setPosition({10, 0, 4});
    EXPECT_NEAR(child.transform().localPosition.x, -2, 1e-4);
    // Re-parenting keeps the world position.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().z, 4, 1e-4);
    EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-4);
}

TEST_F(EngineTest, SceneLoadHappensAtFrameEndAndUnknownNameKeepsScene) {
    int built = 0;
    // The function rebuilds the scene's content on each load, and built counts how often that
    // happens.
    engine.RegisterScene("A", [&](Scene& s) {
        s.CreateObject("inA").AddComponent<Probe>("A");
        ++built;
    });
    engine.RegisterScene("B", [&](Scene& s) {
        s.CreateObject("inB");
        ++built;
    });
    // Loads at once, outside a frame, so that A's objects can be looked up right after.
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    auto& keeper = scene().CreateObject("keeper");
    scene().DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(&keeper);
    std::string nameDuringFrame;
    scene().Find("inA")->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
        // Only queues the load: the name read on the next line is still A, and the switch happens
        // once the frame is over.
        engine.LoadScene("B");
        nameDuringFrame = engine.activeSceneName();
        self.onUpdate = nullptr;
    };
    engine.Frame(0.016f);
    EXPECT_EQ(nameDuringFrame, "A");
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(Count("A:OnDestroy"), 1);
    EXPECT_TRUE(keep);
    EXPECT_NE(scene().Find("keeper"), nullptr);
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // Gives a wrongly queued load the chance to happen; B must stay, and built stays at one load
    // for each scene.
    engine.Frame(0.016f);
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(built, 2);
}

TEST_F(EngineTest, DelayedCallsRunOnGameTimeNotWhilePausedNotOnDestroyed) {
    auto& p = scene().CreateObject("p").AddComponent<Probe>("p");
    auto& q = scene().CreateObject("q").AddComponent<Probe>("q");
    engine.Frame(0.01f);
    p.Invoke("Ping", 0.5f);
    q.Invoke("Ping", 0.5f);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    Time::setTimeScale(0);
    // Two seconds of frames at scale 0, four times the delay, must not use up any of it.
    engine.Run(2.0);
    EXPECT_EQ(Count("p:Ping"), 0) << "ran while paused";
    Time::setTimeScale(1);
    // Destroyed with its call still pending, so the call has to be dropped with the component. q
    // must not be touched after the next frame.
    Destroy(q.gameObject());
    engine.Frame(0.01f);
    // Together with the frame above this is 0.61 s of game time, past the 0.5 s delay.
    engine.Run(0.6);
    EXPECT_EQ(Count("p:Ping"), 1);
    EXPECT_EQ(Count("q:Ping"), 0) << "ran on a destroyed component";
    EXPECT_FALSE(p.IsInvoking("Ping"));
}

TEST_F(EngineTest, CancelInvokeAndRepeating) {
    auto& p = scene().CreateObject("p").AddComponent<Probe>("p");
    p.Invoke("Ping", 0.2f);
    // Drops the call due at 0.2 s. The repeating one starts afterwards under the same name and
    // must not be affected.
    p.CancelInvoke("Ping");
    p.InvokeRepeating("Ping", 0.1f, 0.25f);
    engine.Run(1.0);
    // The fifth call would come at 1.1 s, just beyond the run.
    EXPECT_EQ(Count("p:Ping"), 4);  // 0.1, 0.35, 0.6, 0.85
    // Without a name it cancels every pending call of the component, including the repetition.
    p.CancelInvoke();
    engine.Run(1.0);
    EXPECT_EQ(Count("p:Ping"), 4);
}

// A routine with one wait of each kind. Every step is logged after its wait, so the size of steps
// tells how far it has come.
class Flow : public Component {
public:
    std::vector<std::string> steps;
    Routine Run() {
        steps.push_back("begin");
        co_await Wait{1.0f};
        steps.push_back("after 1s");
        co_await WaitRealtime{0.5f};
        steps.push_back("after realtime");
        // The condition reads go through this, so the routine must not be resumed after its
        // component is gone.
        co_await WaitUntil{[this] { return go; }};
        steps.push_back("until");
    }
    bool go = false;
};

TEST_F(EngineTest, RoutinesWaitOnGameTimeAndDieWithTheirComponent) {
    auto& f = scene().CreateObject("f").AddComponent<Flow>();
    f.StartRoutine(f.Run());
    EXPECT_EQ(f.steps.size(), 1u);  // runs up to its first wait at once
    Time::setTimeScale(0);
    engine.Run(3.0);
    EXPECT_EQ(f.steps.size(), 1u);
    Time::setTimeScale(1);
    // Just over the 1 s wait. The real-time wait that follows has barely begun, so exactly two
    // steps are logged.
    engine.Run(1.05);
    ASSERT_EQ(f.steps.size(), 2u);
    Time::setTimeScale(0);  // real-time waits go on while paused
    engine.Run(0.6);
    EXPECT_EQ(f.steps.size(), 3u);
    Time::setTimeScale(1);
    auto& g = scene().CreateObject("g").AddComponent<Flow>();
    g.StartRoutine(g.Run());
    // Destroyed while its first wait is pending; the 2 s run below would otherwise carry it on.
    Destroy(g.gameObject());
    engine.Run(2.0);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 1u);  // f waits for go; g is gone
    f.go = true;
    // The condition is looked at again during a frame, so one frame after go is set finishes the
    // routine.
    engine.Frame(0.016f);
    EXPECT_EQ(f.steps.back(), "until");
}

TEST_F(EngineTest, FixedStepIsDecoupledFromFrameRateAndClampsCatchUp) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto& c = scene().CreateObject("c").AddComponent<Counter>();
    // Takes care of Start without adding any time to the count of fixed steps.
    engine.Frame(0.0f);
    for (int i = 0; i < 100; ++i) engine.Frame(0.01f);  // 1 s at 100 fps
    // 50 steps in a second mean a fixed step of 0.02 s, or one for every two frames here. The
    // margin of 1 covers rounding in the added-up time.
    EXPECT_NEAR(c.fixed, 50, 1);
    int before = c.fixed;
    // Catching up in full would take about 500 steps at once; the limit keeps one slow frame from
    // causing an even slower one.
    engine.Frame(10.0f);  // a 10 s stall
    EXPECT_EQ(c.fixed - before, engine.maxFixedStepsPerFrame);
}

}  // namespace

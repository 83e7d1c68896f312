/*
 * Owns the current scene and moves the game forward. Frame advances the static Time and Clock,
 * walks the scene through its stages, and carries out a requested scene load only at the end; Run
 * and RunUntil repeat it. g_engine points at the engine that Get, TryGet and the free functions
 * use, and each engine remembers the one before it so that nested engines can hand back.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;
// Lets ActiveTweens return a valid manager even when no engine exists.
TweenManager g_fallbackTweens;

// Destroys its object when its delayed call fires.
class DelayedDestroy : public Component {
public:
    DelayedDestroy() {
        // The lambda asks for the object when it fires, not now: the component has no owner yet
        // during construction.
        RegisterOp("Go", [this] { eng::Destroy(gameObject()); });
    }
};
}  // namespace

TweenManager& ActiveTweens() {
    return g_engine ? g_engine->tweens() : g_fallbackTweens;
}

// previous_ takes the old g_engine before the body replaces it. Time is static, so a new engine
// resets it for an outer one as well.
Engine::Engine() : scene_(std::make_unique<Scene>("")), previous_(g_engine) {
    Time::Reset();
    g_engine = this;
}

Engine::~Engine() {
    // The last scene's components get OnDestroy as on a scene load, while time, calls and tweens still
    // work: those subscribed to static events must not leave a handler behind for the next engine.
    for (GameObject* root : scene_->RootObjects()) scene_->Destroy(*root);
    // Runs the OnDestroy hooks, so it comes before the tweens and the scheduler they may use are
    // cleared.
    scene_->CommitDestroys();
    tweens_.Clear();
    scheduler_.Clear();
    scene_.reset();
    // Destroying an engine that isn't the current one leaves g_engine alone.
    if (g_engine == this) g_engine = previous_;
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}
Engine* Engine::TryGet() {
    return g_engine;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder b) {
    builders_[name] = std::move(b);
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> out;
    // Names come out sorted, since builders_ is a std::map.
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' cannot be loaded: no such scene; staying in '{}'", name, scene_->name());
        return false;
    }
    // A later request in the same frame replaces this one; a failed request leaves an earlier one
    // standing.
    pendingScene_ = name;
    return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (inFrame_) throw std::logic_error("LoadSceneNow inside a frame");
    if (!LoadScene(name)) return false;
    // LoadScene has just set this name as pending; left there, the next Frame would load the scene
    // a second time. Clearing before DoLoad keeps a request made by the builder itself.
    pendingScene_.clear();
    DoLoad(name);
    return true;
}

void Engine::DoLoad(const std::string& name) {
    // Objects that outlive the load are taken out first and adopted before the builder runs, so
    // the builder can find them. References to the old Scene are invalid once scene_ is replaced.
    auto kept = scene_->TearDown();
    tweens_.Update(0, 0);  // drops tweens of the destroyed objects
    scene_ = std::make_unique<Scene>(name);
    scene_->Adopt(std::move(kept));
    fixedAccumulator_ = 0;
    builders_.at(name)(*scene_);
    Log::Info("Scene '{}' loaded", name);
    sceneLoaded.Raise(name);
}

void Engine::Frame(double unscaledDt) {
    // Written as a negated test so that NaN becomes 0 along with negative steps.
    if (!(unscaledDt > 0)) unscaledDt = 0;
    inFrame_ = true;
    ++Time::frameCount_;
    const double scaledDt = unscaledDt * Time::timeScale_;
    Time::unscaledDeltaTime_ = static_cast<float>(unscaledDt);
    Time::unscaledTime_ += unscaledDt;
    Time::deltaTime_ = static_cast<float>(scaledDt);
    Time::time_ += scaledDt;
    Clock::Tick(unscaledDt);

    // This reference holds for the whole frame because LoadScene only records a name and
    // LoadSceneNow refuses to run here.
    Scene& s = *scene_;
    s.RunStarts();

    fixedAccumulator_ += scaledDt;
    int steps = 0;
    const double fdt = Time::fixedDeltaTime_;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 waits for the next frame.
    while (fixedAccumulator_ >= fdt && steps < maxFixedStepsPerFrame) {
        Time::inFixed_ = true;
        s.RunFixedUpdate(Time::fixedDeltaTime_);
        Time::inFixed_ = false;
        fixedAccumulator_ -= fdt;
        ++steps;
    }
    // With a step of 0.02, a limit of 8 and 0.5 gathered, the steps use 0.16 and the remaining
    // 0.34 is discarded, so one stall doesn't slow the following frames too.
    if (steps == maxFixedStepsPerFrame && fixedAccumulator_ > fdt) fixedAccumulator_ = 0;  // drop the backlog

    s.RunUpdate(Time::deltaTime_);
    scheduler_.Update();
    tweens_.Update(Time::deltaTime_, Time::unscaledDeltaTime_);
    s.RunLateUpdate(Time::deltaTime_);
    // Comes after LateUpdate, so objects destroyed earlier in the frame exist until its stages are
    // done.
    s.CommitDestroys();
    inFrame_ = false;

    if (!pendingScene_.empty()) {
        // Emptied before loading, so a request from the builder or a sceneLoaded handler survives
        // and is served at the end of the next frame.
        std::string next = std::exchange(pendingScene_, std::string());
        DoLoad(next);
    }
}

void Engine::Run(double seconds, double frameDt) {
    // Whole frames, the last one shortened, so n seconds are n seconds of game time.
    long long frames = static_cast<long long>(seconds / frameDt + 1e-9);
    double rest = seconds - static_cast<double>(frames) * frameDt;
    for (long long i = 0; i < frames && !quit_; ++i) Frame(frameDt);
    if (rest > 1e-9 && !quit_) Frame(rest);
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameDt) {
    double t = 0;
    // The condition is tested once more after the last frame, before time or a quit ends the loop.
    // A maxSeconds of 0 tests it once and runs no frame.
    while (!pred()) {
        if (t >= maxSeconds || quit_) return false;
        Frame(frameDt);
        t += frameDt;
    }
    return true;
}

void Engine::ApplicationPause(bool paused) {
    scene_->BroadcastApplicationPause(paused);
}

void Engine::Quit() {
    if (quit_) return;
    scene_->BroadcastApplicationQuit();
    // Frame doesn't look at this flag, so a frame under way finishes; Run and RunUntil stop before
    // the next.
    quit_ = true;
}

GameObject& CreateObject(const std::string& name, Transform* parent) {
    return Engine::Get().scene().CreateObject(name, parent);
}
GameObject& Instantiate(const Template& t, Transform* parent, Vec3 position, Quat rotation) {
    return Engine::Get().scene().Instantiate(t, parent, position, rotation);
}
void Destroy(GameObject& go) {
    // Uses the object's own scene, so it needs no running engine.
    go.scene().Destroy(go);
}
void Destroy(Component& c) {
    c.gameObject().scene().Destroy(c);
}
void Destroy(GameObject& go, float seconds) {
    if (seconds <= 0) return Destroy(go);
    // Reuses the helper from an earlier call, so repeated requests don't pile up components on the
    // object.
    auto* d = go.GetComponent<DelayedDestroy>();
    if (!d) d = &go.AddComponent<DelayedDestroy>();
    d->Invoke("Go", seconds);
}

}  // namespace eng

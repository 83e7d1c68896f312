#pragma once
// The running game: the current scene, the scene registry, time, delayed calls, routines and tweens.
// One frame runs: Start of new components, fixed steps (FixedUpdate, physics, contacts) from a clamped
// accumulator, Update, delayed calls and routines, tweens, LateUpdate, then destruction and scene loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"

namespace eng {

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;

    /// The running engine (the most recently created one).
    static Engine& Get();
    static Engine* TryGet();

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    /// Registers a builder for a scene name ("MainMenu", "c1_1", ...).
    void RegisterScene(const std::string& name, SceneBuilder b);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> SceneNames() const;
    /// Requests a load at the end of the current frame. False (and an error in the log) for an unknown name.
    bool LoadScene(const std::string& name);
    /// Loads at once; for start-up and tests, never from inside a frame.
    bool LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return scene_->name(); }
    const std::string& pendingScene() const { return pendingScene_; }
    /// Raised after a scene was built, with its name.
    Event<const std::string&> sceneLoaded;

    /// One frame of `unscaledDt` real seconds.
    void Frame(double unscaledDt);
    /// Advances `seconds` of real time in frames of frameDt (the headless runner); stops early on Quit.
    void Run(double seconds, double frameDt = 1.0 / 60.0);
    /// Runs frames until pred holds or maxSeconds pass; true when it held.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameDt = 1.0 / 60.0);
    bool inFrame() const { return inFrame_; }

    /// Catch-up bound: after a long stall at most this many fixed steps run in one frame.
    int maxFixedStepsPerFrame = 8;

    void ApplicationPause(bool paused);
    void Quit();
    bool quitRequested() const { return quit_; }

private:
    void DoLoad(const std::string& name);
    std::unique_ptr<Scene> scene_;
    Scheduler scheduler_;
    TweenManager tweens_;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingScene_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    /// The engine that was running before this one (its creator owns it); Get() returns to it on destruction.
    Engine* previous_ = nullptr;
};

/// Shortcuts on the running engine's current scene.
GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
GameObject& Instantiate(const Template& t, Transform* parent = nullptr, Vec3 position = {},
                        Quat rotation = {});
void Destroy(GameObject& go);
void Destroy(Component& c);
/// Destroys after `seconds` of game time.
void Destroy(GameObject& go, float seconds);

}  // namespace eng

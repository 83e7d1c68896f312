#pragma once
// The start scene and the start-up settings of the program.
#include <functional>
#include <string>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

/// The name the start scene is registered under.
inline constexpr const char* kStartSceneName = "Init";

/// Loads the persistence settings, hands the tamper-evident store to the player model and registers the
/// start scene: the catalogue, the service objects, the other subsystems' start-scene objects, InitScript
/// with the save-on-quit component, and the start screen's popups.
void RegisterPersistenceScenes(eng::Engine& e);

/// Adds something the start scene must hold (the services' persistent objects); builders run in the
/// order they were added, before InitScript is created.
void AddStartSceneBuilder(std::function<void(eng::Scene&)> builder);

/// Builds the start scene into s (what the registered builder does).
void BuildStartScene(eng::Scene& s);

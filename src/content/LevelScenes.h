#pragma once
// The level scenes "c1_1" ... "c3_30": each is built from its level file when it loads, with its
// navigation mesh, enemies, hero, battle canvas, gate, camera and director.
#include <string>
#include <vector>

namespace eng {
class Engine;
class Scene;
}  // namespace eng
struct LevelData;

/// Registers a builder for every level of the level table.
void RegisterLevelScenes(eng::Engine& engine);
/// Builds a level into an empty scene (the director last, as it expects).
void BuildLevelScene(eng::Scene& scene, const LevelData& level);
/// The names of every campaign level, chapter by chapter.
std::vector<std::string> AllLevelNames();
/// Loads and checks every level file; the messages of the ones that fail (empty when all are good).
std::vector<std::string> ValidateAllLevels();

/*
 * Assembles the start scene and connects the persistence layer to the rest of the program.
 * Registration applies the settings and installs the preference hook before the scene can be
 * built. Building then runs in a fixed order: catalogue, services, added builders, save-on-quit
 * object, InitScript and its screen.
 */
#include "persistence/PersistenceScenes.h"

#include <vector>

#include "data/ItemDatabase.h"
#include "engine/core/Engine.h"
#include "persistence/InitScript.h"
#include "persistence/PersistenceSettings.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/SaveProgress.h"
#include "persistence/StartScreen.h"
#include "progression/PlayerStats.h"
#include "services/ServiceObjects.h"

namespace {
// A function-local static, so builders can be added even during static initialisation.
std::vector<std::function<void(eng::Scene&)>>& Builders() {
    static std::vector<std::function<void(eng::Scene&)>> b;
    return b;
}
}  // namespace

void AddStartSceneBuilder(std::function<void(eng::Scene&)> builder) {
    Builders().push_back(std::move(builder));
}

void BuildStartScene(eng::Scene& s) {
    if (!ItemDatabase::Instance) ItemDatabase::Create(s);
    CreateServiceObjects(s);
    for (auto& b : Builders()) b(s);
    // Saving on quit is wanted wherever the player quits, so it outlives the start scene (once).
    if (!s.FindObjectOfType<SaveProgress>(true)) {
        eng::GameObject& keeper = s.CreateObject("SaveProgress");
        keeper.AddComponent<SaveProgress>();
        s.DontDestroyOnLoad(keeper);
    }
    // Created before the start screen, which is built around a reference to it.
    InitScript& init = s.CreateObject("InitScript").AddComponent<InitScript>();
    StartScreen::Build(s, init);
}

void RegisterPersistenceScenes(eng::Engine& e) {
    PersistenceSettings::Load(PersistenceSettings::DefaultPath()).Apply();
    PlayerStats::writeSafePref = [](const std::string& key, int value) {
        PlayerPrefsSafe::SetInt(key, value);
    };
    e.RegisterScene(kStartSceneName, BuildStartScene);
}

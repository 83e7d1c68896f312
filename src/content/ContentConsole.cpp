/*
 * Adds a console operation that turns a kind name and three coordinates into a spawn. It checks
 * position, spawner and kind in that order, so a bad request ends in a console error before any
 * routine starts.
 */
#include "content/ContentConsole.h"

#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "content/EnemyKinds.h"
#include "content/EnemyTemplates.h"
#include "content/JsonFields.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"

void RegisterContentConsole(eng::Console& c) {
    c.Static("Spawner").Op("Spawn", [](const std::string& name, std::vector<float> pos) {
        if (pos.size() != 3) throw eng::ConsoleError("a position is [x, y, z]");
        SceneDirector* dir = SceneDirector::Instance.Get();
        // The director's spawner comes first; the scene search below covers a missing director or
        // one without a spawner.
        Spawner* s = dir && dir->spawner ? dir->spawner.Get() : nullptr;
        if (!s)
            if (eng::Engine* e = eng::Engine::TryGet()) s = e->scene().FindObjectOfType<Spawner>();
        if (!s) throw eng::ConsoleError("no Spawner in this scene");
        // Templates are named "Zombie KIND"; the bare kind is taken too.
        const std::string prefix = "Zombie ";
        // "Zombie X" and "X" both give "X"; the prefix counts only at the very start of the name.
        const std::string kind = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
        if (!EnemyKinds::Default().Find(kind)) {
            std::string known;
            for (const auto& [n, k] : EnemyKinds::Default().all()) known += (known.empty() ? "" : ", ") + n;
            throw eng::ConsoleError("no enemy kind '" + kind + "' (known: " + known + ")");
        }
        s->Spawn(EnemyTemplates::ForKind(kind), {pos[0], pos[1], pos[2]});
    });
}

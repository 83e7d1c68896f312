#include "app/Registration.h"

#include "battle/BattleConsole.h"
#include "content/Bot.h"
#include "content/LevelScenes.h"
#include "data/DataConsole.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "enemies/EnemiesConsole.h"
#include "engine/UiConsole.h"
#include "progression/ProgressionConsole.h"
#include "services/ServicesConsole.h"
#include "ui/UiConsole.h"

// Each subsystem declares its registration functions in its own header and calls them here, one line each.

void RegisterAllConsoleClasses(eng::Console& c) {
    eng::RegisterUiCommands(c);
    RegisterDataConsole(c);
    RegisterProgressionConsole(c);
    RegisterServicesConsole(c);
    RegisterBattleConsole(c);
    RegisterEnemiesConsole(c);
    RegisterBotConsole(c);
    RegisterUiConsole(c);
}

void RegisterAllScenes(eng::Engine& e, bool headless) {
    (void)headless;
    RegisterLevelScenes(e);
}

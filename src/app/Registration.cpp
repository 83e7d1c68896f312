#include "app/Registration.h"

#include "data/DataConsole.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/UiConsole.h"
#include "progression/ProgressionConsole.h"
#include "services/ServicesConsole.h"

// Each subsystem declares its registration functions in its own header and calls them here, one line each.

void RegisterAllConsoleClasses(eng::Console& c) {
    eng::RegisterUiCommands(c);
    RegisterDataConsole(c);
    RegisterProgressionConsole(c);
    RegisterServicesConsole(c);
}

void RegisterAllScenes(eng::Engine& e, bool headless) {
    (void)e;
    (void)headless;
}

#include "app/Registration.h"

#include "app/BotScreens.h"
#include "battle/BattleConsole.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "content/ContentConsole.h"
#include "content/LevelScenes.h"
#include "data/DataConsole.h"
#include "desktop/SoundSynth.h"
#include "enemies/EnemiesConsole.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiCommands.h"
#include "persistence/InitScript.h"
#include "persistence/PersistenceConsole.h"
#include "persistence/PersistenceScenes.h"
#include "persistence/PlayerProgress.h"
#include "progression/ProgressionConsole.h"
#include "services/ServicesConsole.h"
#include "ui/UiConsole.h"
#include "ui/battle/BattleScreens.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/MainMenuScene.h"
#include "ui/menu/MenuConsole.h"
#include "ui/menu/MenuPages.h"
#include "ui/menu/PagesConsole.h"

// Each subsystem declares its registration functions in its own header and calls them here, one line each.

void RegisterAllConsoleClasses(eng::Console& c) {
    eng::RegisterUiCommands(c);
    RegisterDataConsole(c);
    RegisterProgressionConsole(c);
    RegisterServicesConsole(c);
    RegisterPersistenceConsole(c);
    RegisterBattleConsole(c);
    RegisterEnemiesConsole(c);
    RegisterBotConsole(c);
    RegisterContentConsole(c);
    RegisterUiConsole(c);
    RegisterBattleScreensConsole(c);
    RegisterMenuConsole(c);
    RegisterPagesConsole(c);
    RegisterBotScreensConsole(c);
}

void RegisterAllScenes(eng::Engine& e, bool headless) {
    RegisterPersistenceScenes(e);
    // The start scene sends a new player into the campaign; the battle layer sits above it.
    InitScript::playCampaign = [](int chapter, const std::string& difficulty) {
        SceneDirector::PlayCampaign(chapter, difficulty, "");
    };
    // A save that failed says so on whatever canvas is up (the reason is in the log); subscribed once.
    static const bool saveFailedShown = [] {
        auto show = [](const std::string& message) {
            if (eng::Engine* engine = eng::Engine::TryGet())
                if (auto* helper = engine->scene().FindObjectOfType<CanvasHelper>())
                    helper->SimpleMessage(message);
        };
        PlayerProgress::SaveFailed.Subscribe(show);
        // Preferences, the resume point and the notification schedule: the same words for the player.
        eng::Storage::WriteFailed.Subscribe(
            [show](const std::string&) { show(PlayerProgress::kSaveFailedMessage); });
        return true;
    }();
    (void)saveFailedShown;
    // Headless there is nobody to choose what happens to a record that cannot be read.
    if (headless && InitScript::unreadablePolicy == InitScript::UnreadablePolicy::Ask)
        InitScript::unreadablePolicy = InitScript::UnreadablePolicy::Fail;
    RegisterLevelScenes(e);
    RegisterBattleScreens(e);
    RegisterMenuPages();
    RegisterMainMenuScene(e);
    RegisterBotScreens(e);
    // The game's sounds, made once at start-up; headless they play silently but exist, as in the window.
    SoundSynth::RegisterGameSounds();
}

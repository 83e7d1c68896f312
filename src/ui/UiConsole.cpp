/*
 * Opens the battle HUD and the canvas helper to the console. Hud looks for a DeadPopup on the
 * scene object named "MenuCanvas", and Helper goes on from that popup to its CanvasHelper. Nothing
 * is cached, so every lookup follows the scene the engine has at that moment and yields null when
 * a link of the chain is missing.
 */
#include "ui/UiConsole.h"

#include "battle/BattleHud.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/battle/DeadPopup.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/SimpleMessagePopup.h"

namespace {
DeadPopup* Hud() {
    eng::Engine* e = eng::Engine::TryGet();
    eng::GameObject* go = e ? e->scene().Find("MenuCanvas") : nullptr;
    return go ? go->GetComponent<DeadPopup>() : nullptr;
}
// Depends on Hud: where no DeadPopup is found, this is null even if the scene holds a CanvasHelper
// elsewhere.
CanvasHelper* Helper() {
    DeadPopup* h = Hud();
    return h ? h->GetCanvasHelper().Get() : nullptr;
}
}  // namespace

void RegisterUiConsole(eng::Console& c) {
    c.Singleton<DeadPopup>("DeadPopup", [] { return Hud(); })
        .Field("fill", &DeadPopup::fill)
        .Field("lastHealthKitVal", &DeadPopup::lastHealthKitVal)
        .Field("adventuresTimerEnabled", &DeadPopup::adventuresTimerEnabled)
        .Field("adventuresSecondsLeftStart", &DeadPopup::adventuresSecondsLeftStart)
        .Field("lastUpdatedSecond", &DeadPopup::lastUpdatedSecond)
        .Field("baseAdventuresTotalTimeSeconds", &DeadPopup::baseAdventuresTotalTimeSeconds)
        .Field("changingLevel", &DeadPopup::changingLevel)
        .Op("SetSceneProgress", &DeadPopup::SetSceneProgress)
        .Op("StartAdventuresTimer", &DeadPopup::StartAdventuresTimer)
        .Op("PauseAdventuresTimer", &DeadPopup::PauseAdventuresTimer)
        .Op("ContinueAdventuresTimer", &DeadPopup::ContinueAdventuresTimer)
        .Op("SetSceneCampaignProgress",
            [](int level) {
                // Only the level number comes from the console; the Level argument is a
                // default-built one. Without a HUD the call does nothing.
                if (DeadPopup* h = Hud()) h->SetSceneCampaignProgress(level, Level{});
            })
        .Within(0, 1, Config::campaignChapterLevelsNum)
        .Op("AnimateGo", &DeadPopup::AnimateGo)
        .Op("SimpleMessage", &DeadPopup::SimpleMessage)
        .Op("HealthKitsClick", &DeadPopup::HealthKitsClick)
        .Op("Show", &DeadPopup::Show)
        .Op("UseLive", &DeadPopup::UseLive)
        .Op("RestartChapter", &DeadPopup::RestartChapter)
        .Op("RestartChapterWIthWeapon", &DeadPopup::RestartChapterWIthWeapon);
    c.Singleton<CanvasHelper>("CanvasHelper", [] { return Helper(); })
        .Field("tabletMode", &CanvasHelper::tabletMode)
        .Op("SimpleMessage", &CanvasHelper::SimpleMessage)
        .Op("GetCrystalsCoinsDropAnimation", [](const std::string& type, const std::string& placePath) {
            CanvasHelper* h = Helper();
            eng::GameObject* place = h ? h->gameObject().scene().Find(placePath) : nullptr;
            // One test covers both failures: place is null when the helper is missing as well as
            // when the path finds nothing, so h is valid below.
            if (!place) throw eng::ConsoleError("no object " + placePath);
            h->GetCrystalsCoinsDropAnimation(type, *place);
        });
    // Several popups can be open together, so their texts come as a list, which is empty when none
    // is open or no engine runs.
    c.Static("SimpleMessagePopup").ReadOnly("texts", [] {
        eng::Json a = eng::Json::array();
        if (eng::Engine* e = eng::Engine::TryGet())
            for (SimpleMessagePopup* m : e->scene().FindObjectsOfType<SimpleMessagePopup>())
                a.push_back(m->text);
        return a;
    });
}

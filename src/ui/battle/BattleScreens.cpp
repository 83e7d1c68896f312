/*
 * Equips a loaded level scene with its popups and decides when the rating dialog may open.
 * RegisterBattleScreens is the entry point: it loads the screen settings, then has
 * AttachBattleScreens run on each scene load and gives ReviewService the calm check. Popups are
 * handed over as templates to the SceneDirector and the canvas's CanvasPopupHelper, which share
 * the black backdrop and the special promo.
 */
#include "ui/battle/BattleScreens.h"

#include "services/ReviewService.h"

#include "battle/SceneDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/ReviewService.h"
#include "ui/ScreensSettings.h"
#include "ui/battle/Pause.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopUpHealerPack.h"
#include "ui/battle/PopUpPause.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/ShopPopupBlack.h"

void AttachBattleScreens(eng::Scene& scene) {
    SceneDirector* d = scene.FindObjectOfType<SceneDirector>(true);
    eng::GameObject* hud = scene.Find("MenuCanvas");
    // Scenes without a director or a battle canvas are passed over. The helper added below doubles
    // as the mark that a canvas is already equipped, so a second call changes nothing.
    if (!d || !hud || hud->GetComponent<CanvasPopupHelper>()) return;
    d->blackBg = ShopPopupBlack::MakeTemplate();
    d->diePopup = PopupYouDied::MakeTemplate();
    d->resultsPopup = PopUpGameResults::MakeTemplate();
    d->fortunePopup = PopUpFortune::MakeTemplate();
    d->pausePopup = PopUpPause::MakeTemplate();
    d->getPremiumPopup = GetPremPopup::MakeTemplate();
    d->healKitPromoPopup = PopUpHealerPack::MakeTemplate();
    d->specialPromoPopup = PopUpSpecialPromo::MakeTemplate();
    auto& helper = hud->AddComponent<CanvasPopupHelper>();
    helper.blackTemplate = d->blackBg;
    helper.crystalsPopupTemplate = GetGemsPopup::MakeTemplate();
    helper.specialPromoTemplate = d->specialPromoPopup;
    // Pause is the one template instantiated right away, as a child of the canvas.
    scene.Instantiate(Pause::MakeTemplate(), &hud->transform());
}

bool CalmForTheRatingDialog() {
    eng::Engine* e = eng::Engine::TryGet();
    if (!e) return true;
    // A director blocks the dialog only if it belongs to the current scene; elsewhere, a backdrop
    // active in the hierarchy does.
    eng::Scene& scene = e->scene();
    // A level is a fight or its end screens (results, wheel): the question waits until the player is out.
    if (SceneDirector* d = SceneDirector::Instance.Get(); d && &d->gameObject().scene() == &scene)
        return false;
    for (ShopPopupBlack* b : scene.FindObjectsOfType<ShopPopupBlack>())
        if (b->gameObject().activeInHierarchy()) return false;
    return true;
}

void RegisterBattleScreens(eng::Engine& engine) {
    ScreensSettings::Current() = ScreensSettings::Load(ScreensSettings::DefaultPath());
    eng::Engine* e = &engine;
    // The callback asks the engine for its scene at each load, so it works on the current one.
    engine.sceneLoaded.Subscribe([e](const std::string&) { AttachBattleScreens(e->scene()); });
    ReviewService::mayOpen = CalmForTheRatingDialog;
}

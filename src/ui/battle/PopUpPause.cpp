/*
 * Handles the buttons of the pause popup. Resuming goes through SceneDirector, which is handed the
 * popup along with the request to lift the pause. Leaving takes two steps: a confirmation is
 * opened over the popup, and it calls back into EndGame through its pup reference. The sound
 * switch is a pair of buttons of which one shows at a time, and its state lives in the mixer's
 * "gameSounds" level, so a newly built popup reads it from there.
 */
#include "ui/battle/PopUpPause.h"

#include "battle/SceneDirector.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/SceneRequest.h"
#include "ui/UiLayout.h"
#include "ui/menu/AreYouSurePopup.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"
#include "ui/settings/ControlsScreen.h"
#include "ui/settings/SettingsScreen.h"

// With no director there is no pause to lift through it, so the popup just removes itself.
void PopUpPause::ResumeGame() {
    if (SceneDirector* d = SceneDirector::Instance.Get())
        d->UnPauseGame(this);
    else
        eng::Destroy(gameObject());
}

// The confirmation and its background go under canvasToInst, or beside this popup when no canvas
// is set. Each is given the other as closeWith, so both objects must exist before the wiring
// below.
void PopUpPause::BackMainMenuAYouSurePopup() {
    eng::GameObject* canvas = canvasToInst.Get();
    eng::Transform* parent = canvas ? &canvas->transform() : transform().parent();
    eng::GameObject* black = blackBg ? &eng::Instantiate(blackBg, parent) : nullptr;
    if (!infoPopupAreYouSureEndGame) return;
    eng::GameObject& popup = eng::Instantiate(infoPopupAreYouSureEndGame, parent);
    if (black) {
        if (auto* b = black->GetComponent<ShopPopupBlack>()) {
            b->withFadeIn = false;
            b->closeOnClick = true;
            b->closeWith = &popup;
        }
    }
    if (auto* c = popup.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = black;
    if (auto* sure = popup.GetComponent<AreYouSurePopup>()) {
        sure->thisBlack = black;
        // AreYouSurePopup reaches EndGame through this reference; without it the leave button
        // would only close the confirmation.
        sure->pup = this;
    }
}

void PopUpPause::EndGame() {
    // Refused while the pause still stands: the player stays on the pause popup with its buttons.
    if (!SceneRequest::Allowed("MainMenu")) return;
    // The pause is lifted only once the request is allowed, and before the menu scene is loaded.
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->UnPauseGame(this);
    if (eng::Engine* e = eng::Engine::TryGet()) e->LoadScene("MainMenu");
}

void PopUpPause::OpenSettings() {
    eng::GameObject* canvas = canvasToInst.Get();
    if (eng::Transform* parent = canvas ? &canvas->transform() : transform().parent())
        SettingsScreen::Open(*parent);
}

void PopUpPause::OpenControls() {
    eng::GameObject* canvas = canvasToInst.Get();
    if (eng::Transform* parent = canvas ? &canvas->transform() : transform().parent())
        ControlsScreen::Open(*parent);
}

void PopUpPause::EnableGameSounds() {
    eng::Audio::Get().mixer().SetFloat("gameSounds", -3);
    if (eng::GameObject* on = buttonSoundsOn.Get()) on->SetActive(true);
    if (eng::GameObject* off = buttonSoundsOff.Get()) off->SetActive(false);
    soundEnabled = true;
}

void PopUpPause::DisableGameSounds() {
    // -80 must stay equal to the limit MakeTemplate tests. With -60 here, the next popup would
    // open showing the sounds as on.
    eng::Audio::Get().mixer().SetFloat("gameSounds", -80);
    if (eng::GameObject* off = buttonSoundsOff.Get()) off->SetActive(true);
    if (eng::GameObject* on = buttonSoundsOn.Get()) on->SetActive(false);
    soundEnabled = false;
}

eng::Template PopUpPause::MakeTemplate() {
    return eng::Template("PopUpPause", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/pause");
        root.AddComponent<PopUpClass>().unscaledTime = true;
        auto& p = root.AddComponent<PopUpPause>();
        p.infoPopupAreYouSureEndGame = AreYouSurePopup::MakeTemplate();
        p.blackBg = ShopPopupBlack::MakeTemplate();
        p.buttonSoundsOn = &layout.Object("buttonSoundsOn");
        p.buttonSoundsOff = &layout.Object("buttonSoundsOff");
        layout.OnClick("resumeButton", p, &PopUpPause::ResumeGame);
        layout.OnClick("menuButton", p, &PopUpPause::BackMainMenuAYouSurePopup);
        layout.OnClick("settingsButton", p, &PopUpPause::OpenSettings);
        layout.OnClick("controlsButton", p, &PopUpPause::OpenControls);
        // The sound button shows its current state; a tap switches to the other.
        layout.OnClick("buttonSoundsOn", p, &PopUpPause::DisableGameSounds);
        layout.OnClick("buttonSoundsOff", p, &PopUpPause::EnableGameSounds);
        // The switch opens on the state the game sounds are really in.
        float db = 0;
        // A level that can't be read counts as on. Otherwise -3 gives on and -80 gives off, since
        // the comparison is strict.
        const bool on = !eng::Audio::Get().mixer().GetFloat("gameSounds", db) || db > -80.f;
        p.buttonSoundsOn->SetActive(on);
        p.buttonSoundsOff->SetActive(!on);
    });
}

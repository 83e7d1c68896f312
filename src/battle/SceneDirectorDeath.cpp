// The hero's death, the revival and its lives, and the record that lets an interrupted campaign level be
// resumed from the menu.
#include <cstdlib>

#include "battle/BattleHud.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"

namespace {
// The resume record is these four keys together. SaveNotCompletedCampaign writes all of them and
// DisableNotFinishedCampaignSave deletes all of them, so a new key has to be added to both.
const char* const kKeyChapter = "not_finished_campaign_chapter_level";
const char* const kKeyLevel = "not_finished_campaign_level_level";
const char* const kKeyLives = "not_finished_campaign_lives_left";
const char* const kKeyHp = "not_finished_campaign_hp";
}  // namespace

// The lives decide what follows. With none left the run is over, so the resume record is deleted
// right away, not after the delay, and quitting while popUpTime runs cannot write it back.
void SceneDirector::PlayerDead(float popUpTime) {
    // One death at a time: a second lethal hit during the delay changes nothing.
    if (deadPopupActive) return;
    deadPopupActive = true;
    if (PlayerControls* p = playerControls.Get()) {
        p->DisableMoving();
        p->joystickActive = true;
    }
    InactivateAdventuresTimer();
    if (livesLeft <= 0) {
        DisableNotFinishedCampaignSave();
        Invoke("ShowGameResultsPopup", popUpTime);
    } else {
        Invoke("ShowDeadPopup", popUpTime);
    }
    AnalyticsEvents::PlayerDead(playMode, PlayerStats::CalculateChapterInt(currentLevel.name),
                                currentMobKillSpeedCoeff, currentHealthSpeedCoeff);
}

// Lives are zeroed first because PlayerDead picks its branch by them: a hero with 2 lives left
// still gets the results and not the death popup.
void SceneDirector::EndNotFinishedGame() {
    livesLeft = 0;
    PlayerDead(0.5f);
}

// The report comes before the template check, so a scene without the popup still records how the
// level ended.
void SceneDirector::ShowDeadPopup() {
    Report("ShowDeadPopup");
    if (!diePopup) return;
    currentBlack = InstantiateBlack();
    eng::GameObject& go = InstantiateUnderHud(diePopup);
    pyd = go.GetComponent<DeathPopupView>();
    if (DeathPopupView* p = pyd.Get()) {
        // Premium wins over the crystals setting, and ads are the fallback. The popup's mode uses
        // the same words that TryResurrect compares.
        p->yesMode = PlayerStats::HavePremium()       ? "free"
                     : Config::reviveForCrystals == 1 ? "crystals"
                                                      : "ads";
        p->cph = PopupHelper();
    }
}

// Crystals are checked and paid here, while the ad path only starts the ad. Any other type, "free"
// included, revives without payment. The life itself is taken later, in ResurrectAction.
void SceneDirector::TryResurrect(const std::string& type) {
    if (livesLeft <= 0) return;
    if (type == "ads") {
        // The revival follows the watched ad ("Resurrect" in onNonSkippableVideoClosed).
        StartRewardedOffer("Resurrect", "battle_resurrect");
    } else if (type == "crystals") {
        if (PlayerStats::GetCrystals() < Config::reviveCrystalsCost) return;
        PlayerStats::SetCrystals(
            eng::AddClamped(PlayerStats::GetCrystals(), -1LL * Config::reviveCrystalsCost));
        UseLiveAndRevive();
    } else {
        UseLiveAndRevive();
    }
}

// Closes the death popup and schedules the revival 1.5 seconds later. The life is still counted
// until ResurrectAction runs.
void SceneDirector::UseLiveAndRevive() {
    if (livesLeft <= 0) return;
    Invoke("ResurrectAction", 1.5f);
    if (DeathPopupView* p = pyd.Get()) {
        if (auto* anim = p->GetComponent<PopupAnimation>()) {
            if (currentBlack) anim->blackBg = currentBlack;
            anim->CloseAnimated(true);
        } else {
            // Without a PopupAnimation there is nothing to close the popup gradually, so it and
            // its background are destroyed here.
            eng::Destroy(p->gameObject());
            if (eng::GameObject* black = currentBlack.Get()) eng::Destroy(*black);
        }
    }
    pyd.Reset();
    deadPopupActive = false;
}

// Spends the life: with livesLeft at 1 it drops to 0, and the next death leads to the results.
// Zero in crossSceneHealth means full health, so health carried from an earlier level no longer
// applies.
void SceneDirector::ResurrectAction() {
    livesLeft -= 1;
    crossSceneHealth = 0;
    if (PlayerControls* p = playerControls.Get()) {
        p->Resurrect();
        p->EnableMoving();
        p->joystickActive = true;
    }
    ActivateAdventuresTimer();
}

// Declining the revival gives up the run, so the record is deleted before the results open.
void SceneDirector::PlayerNotResurrected() {
    DisableNotFinishedCampaignSave();
    ShowGameResultsPopup();
}

// Nothing is written once saving is disabled or when the hero is missing or dead; a record stored
// earlier then stays as it is.
void SceneDirector::SaveNotCompletedCampaign() {
    if (!canSaveNotCompletedCampaign) return;
    // A won last level has no next level to resume.
    if (levelFinished && lvlNum == 30) return;
    PlayerControls* p = playerControls.Get();
    if (!p || p->health <= 0) return;
    const std::string key = sceneStatsArray.empty() ? std::string() : sceneStatsArray[0];
    // The chapter number follows one leading character, so a key such as "x3" gives 3. An empty or
    // one-character key gives 0.
    const int chapter = key.size() > 1 ? std::atoi(key.c_str() + 1) : 0;
    PlayerPrefsSafe::SetInt(kKeyChapter, chapter);
    PlayerPrefsSafe::SetInt(kKeyLevel, lvlNum);
    PlayerPrefsSafe::SetInt(kKeyLives, livesLeft);
    PlayerPrefsSafe::SetInt(kKeyHp, static_cast<int>(p->health));
}

void SceneDirector::DisableNotFinishedCampaignSave() {
    // Deleting the keys is not enough: the pause and quit handlers would write them again if this
    // flag stayed true.
    canSaveNotCompletedCampaign = false;
    for (const char* k : {kKeyChapter, kKeyLevel, kKeyLives, kKeyHp}) PlayerPrefsSafe::DeleteKey(k);
}

void SceneDirector::OnApplicationPause(bool /*paused: pausing and resuming both save*/) {
    if (playMode == "campaign" && playerControls) SaveNotCompletedCampaign();
}

void SceneDirector::OnApplicationQuit() {
    eng::Log::Info("APPLICATION QUIT");
    PlayerProgress::SaveProgress(true);
    if (playMode == "campaign" && playerControls) SaveNotCompletedCampaign();
}

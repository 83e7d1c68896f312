/*
 * Asks for confirmation before a paused run is left. Leaving calls EndGame on the pause popup held
 * in pup and then closes the confirmation, while going back only closes it. The message says what
 * will be lost, depending on the play mode.
 */
#include "ui/menu/AreYouSurePopup.h"

#include <algorithm>

#include "battle/SceneDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/battle/PopUpPause.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/PopUpClass.h"

void AreYouSurePopup::BackClick() {
    if (auto* c = GetComponent<InfoPopupCloseOnClick>())
        c->CloseClick();
    else
        eng::Destroy(gameObject());
}

void AreYouSurePopup::LeaveClick() {
    if (PopUpPause* p = pup.Get()) p->EndGame();
    // Runs even when EndGame refuses to leave, so the player is returned to the pause popup.
    BackClick();
}

std::string AreYouSurePopup::LeaveMessage() {
    if (SceneDirector::GetPlayMode() != "campaign") return "Leaving ends this adventure run.";
    // A campaign left mid-stage comes back at the stage's first level, not at the level left.
    int chapterId = 0;
    if (SceneDirector* d = SceneDirector::Instance.Get())
        chapterId = std::max(d->currentLevel.chapterId - 1, 0);
    const SceneDirector::StageStart start = SceneDirector::CampaignStageStart(chapterId);
    return "Leaving now restarts Stage " + std::to_string(start.stage) + " from level " +
           std::to_string(start.level) + ".";
}

eng::Template AreYouSurePopup::MakeTemplate() {
    return eng::Template("AreYouSurePopup", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/leave_confirm");
        // Shown while the game is paused.
        root.AddComponent<PopUpClass>().unscaledTime = true;
        root.AddComponent<InfoPopupCloseOnClick>();
        // Built when the popup is created, not when the template is made, so it reflects the level
        // being played at that moment.
        layout.TextOf("message").text = LeaveMessage();
        auto& popup = root.AddComponent<AreYouSurePopup>();
        layout.OnClick("backButton", popup, &AreYouSurePopup::BackClick);
        layout.OnClick("leaveButton", popup, &AreYouSurePopup::LeaveClick);
    });
}

#include "ui/menu/AreYouSurePopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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
    BackClick();
}

eng::Template AreYouSurePopup::MakeTemplate() {
    return eng::Template("AreYouSurePopup", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/leave_confirm");
        // Shown while the game is paused.
        root.AddComponent<PopUpClass>().unscaledTime = true;
        root.AddComponent<InfoPopupCloseOnClick>();
        auto& popup = root.AddComponent<AreYouSurePopup>();
        layout.OnClick("backButton", popup, &AreYouSurePopup::BackClick);
        layout.OnClick("leaveButton", popup, &AreYouSurePopup::LeaveClick);
    });
}

/*
 * Builds the yes/no question about an unfinished campaign level and passes the answer to the main
 * menu canvas as a plain string. The chapter and level are read from the saved preferences once,
 * while the popup is being built, so later changes to those keys do not reach the text.
 */
#include "ui/menu/ContinueCampaignPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "persistence/PlayerPrefsSafe.h"
#include "ui/UiLayout.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"

// A canvas set in mmc wins; otherwise the current one is used. With neither, the answer goes
// nowhere, but the popup still closes.
void ContinueCampaignPopup::ButtonAction(const std::string& action) {
    MainMenuCanvas* m = mmc.Get();
    if (!m) m = MainMenuCanvas::Current();
    if (m) m->ContinueCampaignAction(action);
    if (auto* c = GetComponent<InfoPopupCloseOnClick>()) c->CloseClick();
}

eng::Template ContinueCampaignPopup::MakeTemplate() {
    return eng::Template("ContinueCampaignPopup", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/continue_campaign");
        root.AddComponent<PopUpClass>();
        root.AddComponent<InfoPopupCloseOnClick>();
        auto& p = root.AddComponent<ContinueCampaignPopup>();
        eng::Ref<ContinueCampaignPopup> self(&p);
        // The level to continue, as the battle left it.
        eng::Ref<eng::Text> level = &layout.TextOf("levelText");
        if (eng::Text* t = level.Get())
            t->text =
                "Chapter " + std::to_string(PlayerPrefsSafe::GetInt("not_finished_campaign_chapter_level")) +
                ", level " + std::to_string(PlayerPrefsSafe::GetInt("not_finished_campaign_level_level"));
        // Both click handlers hold a Ref and check it before use, so a click whose component no
        // longer resolves does nothing.
        layout.OnClick("yesButton", [self] {
            if (auto* s = self.Get()) s->ButtonAction("yes");
        });
        layout.OnClick("noButton", [self] {
            if (auto* s = self.Get()) s->ButtonAction("no");
        });
    });
}

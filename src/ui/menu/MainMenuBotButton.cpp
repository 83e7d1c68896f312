/*
 * Lights and dims one bottom menu button and turns its tap into a page change. A tap goes through
 * the panel holder, and the button whose pageId matches the holder's current page then lights
 * itself. Lighting and dimming first stop the tweens still held from the last change, so that two
 * of them do not pull on the same icon or face.
 */
#include "ui/menu/MainMenuBotButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/menu/PanelHolder.h"

MainMenuBotButton* MainMenuBotButton::Find() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->scene().FindObjectOfType<MainMenuBotButton>(true) : nullptr;
}

void MainMenuBotButton::Awake() {
    if (!bgImage) bgImage = GetComponent<eng::Image>();
}

void MainMenuBotButton::SwitchScreen(int id) {
    PanelHolder* holder = ph.Get();
    // ph may be unset; the scene's holder is then looked up for this call only and ph stays as it
    // was.
    if (!holder) holder = gameObject().scene().FindObjectOfType<PanelHolder>(true);
    if (!holder || holder->IsPageCahngingNow()) return;
    holder->GoToPage(id);
    holder->UnActiveAnotherPages();
    // The button of the page asked for, which is this one when its own tap called.
    for (const auto& b : holder->bottomButtons)
        if (MainMenuBotButton* btn = b.Get(); btn && btn->pageId == holder->currentPage)
            btn->SetActiveState();
}

void MainMenuBotButton::Stop() {
    if (auto p = seqPos.lock()) p->Kill();
    if (auto c = seqColor.lock()) c->Kill();
}

void MainMenuBotButton::SetActiveState() {
    Stop();
    selected_ = true;
    if (eng::Image* i = img.Get())
        if (auto* rt = i->gameObject().GetComponent<eng::RectTransform>())
            seqPos = eng::Tweens::AnchorPosY(*rt, 50, 0.35f);
    if (eng::Image* bg = bgImage.Get()) {
        eng::Ref<eng::Text> label = text;
        eng::TweenPtr t = eng::Tweens::ColorTo(*bg, selectedColor, 0.35f);
        // The label waits for the end of the 0.35 s fade, and is held by a Ref because its object
        // may be gone by then.
        t->OnComplete([label] {
            if (eng::Text* l = label.Get()) l->gameObject().SetActive(true);
        });
        seqColor = t;
    }
}

void MainMenuBotButton::SetInactiveState() {
    Stop();
    selected_ = false;
    if (eng::Image* i = img.Get())
        if (auto* rt = i->gameObject().GetComponent<eng::RectTransform>())
            seqPos = eng::Tweens::AnchorPosY(*rt, 0, 0.35f);
    if (eng::Image* bg = bgImage.Get()) seqColor = eng::Tweens::ColorTo(*bg, startColor, 0.35f);
    if (eng::Text* l = text.Get()) l->gameObject().SetActive(false);
}

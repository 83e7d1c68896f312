/*
 * Puts a question between a buy button and what it grants. Ask creates the background and the
 * popup, stores the grant in onConfirm and returns at once; the grant runs later from
 * ConfirmClick, or not at all. The paidOffers setting divides the two static helpers: Ask acts
 * only while it is on, MarkUnavailable only while it is off.
 */
#include "ui/menu/FreeOfferConfirm.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/ScreensSettings.h"
#include "ui/UiLayout.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"

// The first click wins: answered_ is shared with CancelClick and set before the callback, so a
// double click grants once and clicks during the closing animation do nothing.
void FreeOfferConfirm::ConfirmClick() {
    if (answered_) return;
    answered_ = true;
    if (onConfirm) onConfirm();
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

void FreeOfferConfirm::CancelClick() {
    if (answered_) return;
    answered_ = true;
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

eng::GameObject* FreeOfferConfirm::Ask(eng::GameObject& near, const std::string& offer,
                                       std::function<void()> grant) {
    // A null result means that no question was asked; grant is then dropped without being run.
    if (!ScreensSettings::Current().paidOffers) return nullptr;
    // The topmost canvas above `near`, so the question sits over the offer that asked it.
    eng::Transform* canvas = nullptr;
    // The walk goes on to the root instead of stopping at the first canvas, so the last hit is the
    // outermost. If there is none, the parent of near is used.
    for (eng::Transform* t = &near.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<eng::Canvas>()) canvas = t;
    if (!canvas) canvas = near.transform().parent();
    eng::GameObject& black = eng::Instantiate(ShopPopupBlack::MakeTemplate(), canvas);
    eng::GameObject& popup = eng::Instantiate(MakeTemplate(), canvas);
    auto& confirm = *popup.GetComponent<FreeOfferConfirm>();
    confirm.onConfirm = std::move(grant);
    if (auto* anim = popup.GetComponent<PopUpClass>()) anim->blackBg = &black;
    // The offer is placed inside a sentence, so it should be a noun phrase: "500 crystals" gives
    // "Get 500 crystals for free?".
    if (auto* text = popup.transform().Find("message")) {
        if (auto* t = text->gameObject().GetComponent<eng::Text>())
            t->text = "No payment is taken in this desktop build.\nGet " + offer + " for free?";
    }
    return &popup;
}

// Works one way: nothing here makes the button react again or restores its caption if the setting
// is turned on later.
void FreeOfferConfirm::MarkUnavailable(eng::GameObject& button) {
    if (ScreensSettings::Current().paidOffers) return;
    if (auto* b = button.GetComponent<eng::Button>()) b->interactable = false;
    if (auto* caption = button.GetComponentInChildren<eng::Text>(true)) caption->text = kNotAvailable;
}

eng::Template FreeOfferConfirm::MakeTemplate() {
    return eng::Template("FreeOfferConfirm", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/free_offer_confirm");
        // Runs on unscaled time, so the popup can still animate while game time is stopped.
        root.AddComponent<PopUpClass>().unscaledTime = true;
        auto& c = root.AddComponent<FreeOfferConfirm>();
        layout.OnClick("confirmButton", c, &FreeOfferConfirm::ConfirmClick);
        layout.OnClick("cancelButton", c, &FreeOfferConfirm::CancelClick);
    });
}

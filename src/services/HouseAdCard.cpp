/*
 * Shows the provider's current ad card by polling: in every LateUpdate the presence of a card
 * alone decides whether the widget tree exists. Build creates the tree and keeps references to the
 * parts that change, the rest of LateUpdate copies the card's state into them, and Drop destroys
 * the tree. The close button only calls the provider; the widgets go in a later LateUpdate, once
 * the provider has no card.
 */
#include "services/HouseAdCard.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdsProvider.h"
#include "services/Services.h"

namespace {

// Both anchor corners get the same point, so the widget keeps the given size instead of stretching
// with its parent.
eng::GameObject& Widget(const char* name, eng::GameObject& parent, eng::Vec2 anchor, eng::Vec2 pos,
                        eng::Vec2 size) {
    auto& go = eng::CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.SetAnchor(anchor, anchor);
    rt.sizeDelta = size;
    rt.setAnchoredPosition(pos);
    return go;
}

eng::Text& Label(const char* name, eng::GameObject& parent, eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    auto& t = Widget(name, parent, {0.5f, 0.5f}, pos, size).AddComponent<eng::Text>();
    t.fontSize = fontSize;
    t.autoSize = true;
    return t;
}

}  // namespace

// With 5 seconds left the line reads "Reward in 5 s" or "Close in 5 s"; at 0 a rewarded ad says
// "Reward earned", while an interstitial's line goes blank.
std::string HouseAdCard::CountdownText(bool rewarded, int secondsLeft) {
    if (rewarded)
        return secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) + " s" : "Reward earned";
    return secondsLeft > 0 ? "Close in " + std::to_string(secondsLeft) + " s" : "";
}

void HouseAdCard::Build() {
    auto& root = eng::CreateObject("HouseAdCanvas");
    auto& canvas = root.AddComponent<eng::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.fitInside =
        true;  // the card, its countdown and its close button in any window, also a landscape one
    root_ = &root;

    auto& backdrop = eng::CreateObject("Backdrop", &root.transform());
    backdrop.AddComponent<eng::RectTransform>().Stretch();
    backdrop.AddComponent<eng::Image>().color = {0.02f, 0.03f, 0.04f, 0.92f};  // takes every tap under it

    auto& panel = Widget("Panel", backdrop, {0.5f, 0.5f}, {0, 0}, {900, 1300});
    panel.AddComponent<eng::Image>().color = {0.16f, 0.13f, 0.10f, 1};
    auto& art = Widget("Art", panel, {0.5f, 0.5f}, {0, 230}, {780, 560});
    art.AddComponent<eng::Image>().sprite = "house_ad_art";

    auto& title = Label("Title", panel, {0, -260}, {820, 110}, 72);
    title.bold = true;
    title.color = {1.0f, 0.78f, 0.25f, 1};
    title_ = &title;
    text_ = &Label("Text", panel, {0, -390}, {820, 160}, 44);
    countdown_ = &Label("Countdown", panel, {0, -560}, {600, 80}, 48);
    auto& test = Label("TestLabel", panel, {-330, 600}, {200, 60}, 34);
    test.text = "Test Ad";
    testLabel_ = &test;

    // Anchored to the panel's top right corner, so the negative offsets move it inward.
    auto& close = Widget("CloseButton", panel, {1, 1}, {-70, -70}, {110, 110});
    close.AddComponent<eng::Image>().color = {0.9f, 0.9f, 0.9f, 1};
    auto& button = close.AddComponent<eng::Button>();
    // Captures nothing and looks the provider up at the click, so the handler does not depend on
    // this component still existing.
    button.onClick.Subscribe([] { Services::ads().CloseCard(); });
    close_ = &button;
    auto& x = Label("Label", close, {0, 0}, {110, 110}, 64);
    x.text = "X";
    x.color = {0.1f, 0.1f, 0.1f, 1};
}

// Destroying the root takes the whole tree along. The emptied root_ makes a repeated call do
// nothing, which matters because LateUpdate calls this every frame without a card, and is enough
// to make the next card build a new tree.
void HouseAdCard::Drop() {
    if (root_) eng::Destroy(*root_);
    root_.Reset();
}

void HouseAdCard::LateUpdate() {
    const AdCard* card = Services::ads().card();
    if (!card) {
        Drop();
        return;
    }
    // A scene load under the card takes its objects with it; build it again.
    if (!root_ || !title_ || !close_) Build();
    bool rewarded = card->format == AdFormat::Rewarded;
    title_->text = card->title;
    text_->text = card->text;
    countdown_->text = CountdownText(rewarded, card->secondsLeft());
    testLabel_->gameObject().SetActive(card->testAd);
    // Asked again each frame, so the button wakes up and turns from faint to opaque in the same
    // frame that closing becomes possible.
    close_->interactable = card->canClose();
    close_->gameObject().GetComponent<eng::Image>()->color.a = card->canClose() ? 1.0f : 0.35f;
}

// The canvas is created without a parent, so it would not go away together with this component's
// object.
void HouseAdCard::OnDestroy() {
    Drop();
}

HouseAdCard::~HouseAdCard() = default;

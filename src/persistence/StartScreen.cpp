#include "persistence/StartScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vec2;

GameObject& Widget(eng::Scene& s, const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
    GameObject& go = s.CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.sizeDelta = size;
    rt.setAnchoredPosition(pos);
    return go;
}

GameObject& Backdrop(eng::Scene& s, const std::string& name, GameObject& parent) {
    GameObject& go = s.CreateObject(name, &parent.transform());
    go.AddComponent<eng::RectTransform>().Stretch();
    go.AddComponent<eng::Image>().color = {0, 0, 0, 0.8f};
    go.SetActive(false);
    return go;
}

GameObject& Panel(eng::Scene& s, const std::string& name, GameObject& parent, Vec2 size) {
    GameObject& go = Widget(s, name, parent, {0, 0}, size);
    go.AddComponent<eng::Image>().color = {0.13f, 0.15f, 0.2f, 1};
    go.AddComponent<eng::CanvasGroup>();
    go.SetActive(false);
    return go;
}

eng::Text& Label(eng::Scene& s, const std::string& name, GameObject& parent, Vec2 pos, Vec2 size,
                 const std::string& text, float fontSize) {
    auto& t = Widget(s, name, parent, pos, size).AddComponent<eng::Text>(text);
    t.fontSize = fontSize;
    t.autoSize = true;
    return t;
}

eng::Button& ButtonWidget(eng::Scene& s, const std::string& name, GameObject& parent, Vec2 pos,
                          const std::string& caption, std::function<void()> onClick) {
    GameObject& go = Widget(s, name, parent, pos, {560, 120});
    go.AddComponent<eng::Image>().color = {0.95f, 0.65f, 0.1f, 1};
    auto& b = go.AddComponent<eng::Button>();
    b.onClick.Subscribe(std::move(onClick));
    Label(s, "Text", go, {0, 0}, {520, 100}, caption, 44).color = eng::Color::Black();
    return b;
}

}  // namespace

StartScreen& StartScreen::Build(eng::Scene& s, InitScript& init) {
    GameObject& canvas = s.CreateObject("StartCanvas");
    canvas.AddComponent<eng::Canvas>().sortingOrder = 10;
    StartScreen& screen = canvas.AddComponent<StartScreen>();
    eng::Ref<InitScript> target(&init);
    auto call = [target](void (InitScript::*op)()) {
        return [target, op] {
            if (InitScript* i = target.Get()) (i->*op)();
        };
    };

    // Consent: start-up never opens it, but its buttons work wherever it is shown.
    GameObject& consentBlack = Backdrop(s, "ConsentPopupBlack", canvas);
    GameObject& consent = Panel(s, "ConsentPopup", canvas, {920, 1100});
    Label(s, "Title", consent, {0, 400}, {840, 120}, "Your Privacy", 60);
    Label(s, "Text", consent, {0, 170}, {840, 300},
          "We show ads to keep the game free. May our partners use your data to show you personalised ads?",
          40);
    ButtonWidget(s, "Yes", consent, {0, -60}, "Yes, personalise", call(&InitScript::onYesClick));
    ButtonWidget(s, "No", consent, {0, -200}, "No, thanks", call(&InitScript::onNoClick));
    ButtonWidget(s, "PrivacyPolicy", consent, {0, -340}, "Privacy Policy", call(&InitScript::onPLClick));
    ButtonWidget(s, "Terms", consent, {0, -470}, "Terms", call(&InitScript::onTermsClick));
    init.consentPopup = &consent;
    init.consentPopupBlack = &consentBlack;

    // An unreadable record: why, and what the player can do about it.
    GameObject& black = Backdrop(s, "RecoveryPopupBlack", canvas);
    GameObject& popup = Panel(s, "RecoveryPopup", canvas, {960, 1240});
    Label(s, "Title", popup, {0, 500}, {880, 140}, kUnreadableTitle, 56);
    eng::Text& reason = Label(s, "Reason", popup, {0, 300}, {880, 240}, "", 32);
    ButtonWidget(s, "TryAgain", popup, {0, 80}, "Try Again", call(&InitScript::TryAgain));
    GameObject& restore = ButtonWidget(s, "RestoreBackup", popup, {0, -70}, "Restore Backup", [target] {
                              if (InitScript* i = target.Get()) i->RestoreBackup();
                          }).gameObject();
    ButtonWidget(s, "NewGame", popup, {0, -220}, "New Game", call(&InitScript::StartNewGame));
    eng::Text& message = Label(s, "Message", popup, {0, -380}, {880, 100}, "", 36);

    GameObject& confirm = Panel(s, "ConfirmNewGame", canvas, {900, 760});
    Label(s, "Text", confirm, {0, 200}, {820, 260},
          "Start a new game? The progress that could not be read is kept aside, not used.", 42);
    ButtonWidget(s, "Confirm", confirm, {0, -60}, "Start New Game", call(&InitScript::ConfirmNewGame));
    ButtonWidget(s, "Cancel", confirm, {0, -210}, "Cancel", call(&InitScript::CancelNewGame));

    screen.recoveryBlack_ = &black;
    screen.recoveryPopup_ = &popup;
    screen.confirmPopup_ = &confirm;
    screen.restoreButton_ = &restore;
    screen.reasonText_ = &reason;
    screen.messageText_ = &message;
    init.view = &screen;
    return screen;
}

void StartScreen::Open(GameObject& popup) {
    popup.SetActive(true);
    auto* group = popup.GetComponent<eng::CanvasGroup>();
    if (group) group->interactable = false;
    eng::Transform& t = popup.transform();
    eng::Tweens::Kill(&popup);
    t.localScale = eng::Vec3::One() * 0.01f;
    eng::Ref<eng::CanvasGroup> g(group);
    auto seq = eng::Tweens::NewSequence(&popup);
    seq->Append(eng::Tweens::Scale(t, 1.1f, 0.3f)).Append(eng::Tweens::Scale(t, 1.0f, 0.15f)).OnComplete([g] {
        if (g) g->interactable = true;
    });
}

void StartScreen::ShowUnreadable(const std::string& reason, bool canRestore) {
    if (confirmPopup_) confirmPopup_->SetActive(false);
    if (reasonText_) reasonText_->text = reason;
    if (messageText_) messageText_->text.clear();
    if (restoreButton_) restoreButton_->SetActive(canRestore);
    if (recoveryBlack_) recoveryBlack_->SetActive(true);
    if (recoveryPopup_) Open(*recoveryPopup_);
}

void StartScreen::ShowConfirmNewGame() {
    if (recoveryPopup_) recoveryPopup_->SetActive(false);
    if (confirmPopup_) Open(*confirmPopup_);
}

void StartScreen::ShowMessage(const std::string& message) {
    if (messageText_) messageText_->text = message;
}

void StartScreen::HideRecovery() {
    for (auto* go : {recoveryBlack_.Get(), recoveryPopup_.Get(), confirmPopup_.Get()})
        if (go) go->SetActive(false);
}

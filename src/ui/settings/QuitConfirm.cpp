#include "ui/settings/QuitConfirm.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/UiLayout.h"
#include "ui/settings/SettingsPopup.h"

eng::GameObject& QuitConfirm::Open(eng::Transform& canvas) {
    return SettingsPopup::Open(canvas, MakeTemplate());
}

eng::Template QuitConfirm::MakeTemplate() {
    return eng::Template("QuitConfirm", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/quit_confirm");
        SettingsPopup::Animate(root);
        auto& q = root.AddComponent<QuitConfirm>();
        layout.OnClick("quitButton", q, &QuitConfirm::QuitClick);
        layout.OnClick("stayButton", q, &QuitConfirm::StayClick);
    });
}

void QuitConfirm::QuitClick() {
    // The quit that closing the window makes: every component saves what it holds on the way out.
    if (eng::Engine* e = eng::Engine::TryGet()) e->Quit();
}

void QuitConfirm::StayClick() {
    SettingsPopup::Close(gameObject());
}

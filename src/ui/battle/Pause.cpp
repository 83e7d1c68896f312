#include "ui/battle/Pause.h"

#include "battle/SceneDirector.h"
#include "engine/core/GameObject.h"
#include "ui/UiLayout.h"

void Pause::PauseGame() {
    SceneDirector* d = SceneDirector::Instance.Get();
    // Another popup is up (its backdrop already covers the button): pausing now would stop its timers
    // with no pause popup to resume from.
    if (!d || d->currentBlack) return;
    d->PauseGame();
}

eng::Template Pause::MakeTemplate() {
    return eng::Template("PauseButton", [](eng::GameObject& root) {
        UiLayout layout(root, "hud/pause_button");
        auto& pause = root.AddComponent<Pause>();
        layout.OnClick("PauseButton", pause, &Pause::PauseGame);
    });
}

#pragma once
// The widgets of the start scene: the consent popup (hidden; its buttons call InitScript) and the popup
// that tells the player their saved progress could not be read, with its choices and the confirmation
// before a new game. Popups open with the game's bounce (0.01 -> 1.1 in 0.3 s -> 1 in 0.15 s) and take
// taps once it has finished.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "persistence/InitScript.h"

namespace eng {
class GameObject;
class Scene;
class Text;
}  // namespace eng

class StartScreen : public eng::Component, public StartupView {
public:
    /// Builds the canvas "StartCanvas" with both popups, and wires them to init.
    static StartScreen& Build(eng::Scene& scene, InitScript& init);

    void ShowUnreadable(const std::string& reason, bool canRestore) override;
    void ShowConfirmNewGame() override;
    void ShowMessage(const std::string& message) override;
    void HideRecovery() override;

    static constexpr const char* kUnreadableTitle = "Your saved progress could not be read";

private:
    void Open(eng::GameObject& popup);
    eng::Ref<eng::GameObject> recoveryBlack_, recoveryPopup_, confirmPopup_, restoreButton_;
    eng::Ref<eng::Text> reasonText_, messageText_;
};

#pragma once
// The pause popup: resume, the game-sounds switch, and the way back to the menu behind a confirmation.
// It is shown while the game is paused, so it animates on real time.
#include "battle/BattlePopups.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}

class PopUpPause : public PausePopupView {
public:
    /// Template of the leave confirmation (AreYouSurePopup).
    eng::Template infoPopupAreYouSureEndGame;
    /// Template of the dark background.
    eng::Template blackBg;
    eng::Ref<eng::GameObject> buttonSoundsOn, buttonSoundsOff;
    /// The mixer group of the game sounds; its mixer exposes "gameSounds".
    std::string gameSoundsAudioGroup = "GameSounds";
    /// Whether game sounds are on; set by the switch, read by nothing else.
    static inline bool soundEnabled = true;

    void ResumeGame();
    void BackMainMenuAYouSurePopup();
    void EndGame();
    void EnableGameSounds();
    void DisableGameSounds();

    static eng::Template MakeTemplate();
};

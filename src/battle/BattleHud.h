#pragma once
// What the battle director asks of the battle canvas ("MenuCanvas"). The canvas component (DeadPopup of
// the UI library) implements it, so the director talks to the HUD without the battle library depending
// on the UI library above it.
#include <string>

#include "data/Level.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CanvasHelper;

class BattleHud : public eng::Component {
public:
    /// The level counter: currentLevel + "/" + maxLevel.
    virtual void SetSceneProgress(const std::string& currentLevel, const std::string& maxLevel) = 0;
    /// The campaign stage bar for a level number (lvl is not used).
    virtual void SetSceneCampaignProgress(int currentLevel, const Level& lvl) = 0;
    /// Starts the adventures countdown from startFrom seconds left at level load.
    virtual void StartAdventuresTimer(int startFrom) = 0;
    virtual void PauseAdventuresTimer() = 0;
    virtual void ContinueAdventuresTimer() = 0;
    /// The "GO" banner at the start of the fight.
    virtual void AnimateGo() = 0;
    /// The floating-message helper of the same canvas, or null.
    virtual eng::Ref<CanvasHelper> GetCanvasHelper() const = 0;
    /// A floating message on the canvas (through its CanvasHelper).
    virtual void SimpleMessage(const std::string& message) = 0;
};

#pragma once
// The battle screens joined to a level scene: the director gets its popup templates (death, results,
// wheel, pause, premium, the start-of-level offers and the dark background), and the battle canvas
// "MenuCanvas" gets its popup openers (CanvasPopupHelper) and the pause button.
namespace eng {
class Console;
class Engine;
class Scene;
}  // namespace eng

/// Supplies the screens to a built level scene (one with a SceneDirector and a "MenuCanvas"); before its
/// first frame. Does nothing in other scenes.
void AttachBattleScreens(eng::Scene& scene);
/// Attaches the screens to every level scene as it loads, applies the screens settings
/// ($XDG_CONFIG_HOME/drovask/screens.json) and keeps the rating dialog for a calm moment.
void RegisterBattleScreens(eng::Engine& engine);
/// Whether the store's rating dialog may open now: not in a level (its end screens come first), not over
/// another popup.
bool CalmForTheRatingDialog();
/// The battle screens' classes, and the director's level-end, wheel and offer operations, on the console.
void RegisterBattleScreensConsole(eng::Console& c);

#pragma once
// Builds the battle canvas "MenuCanvas" of a level scene: the HUD (DeadPopup), its CanvasHelper, the
// "Floating Joystick" in the lower part of the screen and the templates of the floating messages.
namespace eng {
class Scene;
class GameObject;
}  // namespace eng

eng::GameObject& CreateBattleCanvas(eng::Scene& scene);

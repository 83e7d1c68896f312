#pragma once
// What the settings, controls and quit screens share: they open over a dimming backdrop on the canvas they
// are asked for (the menu's, or the battle's above the pause popup, where game time stands still), with
// the popup animation on real time, and close with it.
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace SettingsPopup {
/// The backdrop and the popup built from t under canvas; returns the popup.
eng::GameObject& Open(eng::Transform& canvas, const eng::Template& t);
/// The popup animation on a popup's root (from its template).
void Animate(eng::GameObject& root);
/// Closes the popup with its animation, and its backdrop.
void Close(eng::GameObject& popup);
}  // namespace SettingsPopup

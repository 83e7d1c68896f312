#pragma once
// The templates every canvas's CanvasHelper creates from: the floating message and the fly elements of
// coins, crystals and parts. Menu and battle share them, so a message looks the same on both.
class CanvasHelper;

namespace MenuCanvasTemplates {
void Fill(CanvasHelper& helper);
}  // namespace MenuCanvasTemplates

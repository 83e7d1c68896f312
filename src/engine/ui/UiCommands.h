#pragma once
// The console's "ui" command on the current scene's UI:
//   ui tree          the active screen canvases as JSON ("ui tree all" adds the world-space ones)
//   ui click PATH    taps a button (an error when it is hidden or not interactable)
//   ui text PATH     the text of the widget, or of the first text below it
//   ui visible PATH  whether the widget is active in the hierarchy
//   ui rect PATH     anchors, pivot, anchored position, size and the rectangle on the screen (pixels) and
//                    on its canvas (canvas units, from the lower-left corner), as JSON
namespace eng {

class Console;

void RegisterUiCommands(Console& c);

}  // namespace eng

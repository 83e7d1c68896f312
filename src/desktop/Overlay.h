#pragma once
// What the desktop build draws over the game itself: the keyboard focus with the prompt of the device in
// use, the hints bar, the pause shade while the window is away, and the console overlay.
#include <SDL.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "desktop/InputMapper.h"
#include "engine/base/Math.h"
#include "render/Painter.h"
#include "render/TextCache.h"

namespace eng {
class Console;
class Selectable;
}  // namespace eng

/// The focus ring around a widget and the confirm prompt of the device in use at its corner, both kept
/// inside the window (a button at its bottom edge keeps its prompt in view).
void DrawFocus(Painter& p, TextCache& t, const eng::Selectable& s, int windowWidth, int windowHeight,
               InputDevice device, float time);
/// The key or button hints in a band across the window, along its bottom unless `top` (pixels, y down) puts
/// it elsewhere: in the fight every way to move and the pause; elsewhere choosing, selecting, going back
/// when it would do something, and `pages` adds the page keys.
void DrawHints(Painter& p, TextCache& t, int w, int h, InputDevice device, bool battle, bool back,
               bool pages = false, std::optional<float> top = std::nullopt);
/// The hint bar's height in a window h pixels high (a narrow window may shrink it further).
float HintBarHeight(int h);
/// Where the hint bar's top edge goes over a screen so it covers none of `clear` (its buttons and counters,
/// window rectangles, y down): the bottom edge, the top edge, the free band above what stands along the
/// bottom (the bottom menu), at the top of that band under the row above it, or just below what stands
/// along the top (the counters), the first that is free; the bottom when none is.
float HintBarTop(const std::vector<SDL_FRect>& clear, int h);
/// The game is paused while the window is away.
void DrawPausedShade(Painter& p, TextCache& t, int w, int h);

/// The developers' console in the window: opened with the backquote key when the settings or --dev-console
/// allow it, one command per line, results above it. Long lines wrap; PageUp, PageDown and the mouse wheel
/// scroll back through older ones.
class ConsoleOverlay {
public:
    explicit ConsoleOverlay(eng::Console& c) : console_(c) {}

    bool open() const { return open_; }
    void Open();
    void Close();
    /// Handles a key while open; false when the key is not the console's (it then goes nowhere).
    bool Key(const SDL_KeyboardEvent& e);
    void Text(const char* utf8);
    /// Moves the view by whole lines: positive to older ones.
    void Scroll(int entries);
    /// Lines scrolled back from the newest.
    size_t scrolled() const { return scroll_; }
    void Draw(Painter& p, TextCache& t, int w, int h);

    /// Runs a line as if typed (also for tests); returns its output.
    std::string Submit(const std::string& line);
    const std::deque<std::string>& lines() const { return lines_; }

private:
    eng::Console& console_;
    bool open_ = false;
    std::string input_;
    std::deque<std::string> lines_;
    std::vector<std::string> history_;
    size_t historyAt_ = 0;
    size_t scroll_ = 0;
};

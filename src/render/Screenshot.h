#pragma once
// Pictures without a display: builds a scene, runs it headless for a while (the bot playing in levels),
// optionally presses buttons by name path, then draws the frame with SDL's software renderer into a
// surface and writes it as PNG.
#include <string>
#include <vector>

struct SDL_Surface;

struct ScreenshotOptions {
    /// The scene to build; empty keeps the one the start-up flow moved to.
    std::string scene;
    /// Game seconds to run before the picture.
    double seconds = 0;
    int width = 540, height = 960;
    /// Console commands to run after `seconds` (a popup opened by its operation, the bot turned off), then a
    /// second for what they opened.
    std::vector<std::string> console;
    /// Buttons to press, in order, before the picture (each followed by a second for its popup to open).
    std::vector<std::string> ui;
    std::string out;
    /// Let the bot play in level scenes.
    bool bot = true;
};

/// Parses "540x960"; false when it is not two positive whole numbers.
bool ParseSize(const std::string& s, int& w, int& h);

namespace eng {
class Console;
class Engine;
class Scene;
}  // namespace eng

/// Draws a scene off-screen with the software renderer into a new ARGB surface (the caller frees it).
SDL_Surface* RenderOffscreen(eng::Scene& scene, int width, int height);

/// Writes the surface as a PNG file; false with `error` saying why when any byte of it did not land (a
/// full disk, /dev/full), and a partly written file is removed.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

/// The screenshot command on a started game; the console runs the --console lines and turns the bot on.
/// Returns the exit code (errors go to standard error).
int RunScreenshot(eng::Engine& e, eng::Console& console, const ScreenshotOptions& o);

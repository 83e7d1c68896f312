#pragma once
// The game in a window: SDL window and renderer, the frame loop driving the engine, input, sound, the
// keyboard focus and the console overlay. The window starts portrait (540 x 960 unless the settings say
// otherwise), resizes freely with the 1080 x 1920 canvas scaled to fit, and toggles fullscreen on F11 and
// Alt+Enter. Frames come at 60 per second: vsync where the driver offers it, a frame cap otherwise.
// Losing focus or being minimised is the application pause (the game stops until the window is back);
// closing the window is the application quit.
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Console;
class Engine;
}  // namespace eng

struct WindowOptions {
    /// Window size; 0 takes the settings' size.
    int width = 0, height = 0;
    bool fullscreen = false;
    /// Use SDL's software renderer even when an accelerated one exists.
    bool software = false;
    /// Quit after this many frames (0: run until closed). For tests and the start-up benchmark, the line
    /// "first frame" goes to standard output once the first frame is on screen.
    long long frames = 0;
    /// Settings file; empty: $XDG_CONFIG_HOME/drovask/settings.json.
    std::string settingsPath;
    /// A scene to go to once the start-up flow is done (a level, "MainMenu").
    std::string scene;
    /// Writes the last frame as PNG when the window closes.
    std::string capture;
    /// Starts the game (the start-up flow) once the first frame is on screen; a non-zero result is the exit
    /// code of a start-up that gave up, and the window closes with it.
    std::function<int()> startGame;
};

/// Runs the game in a window until it is closed; returns the program's exit code. With `frames` set, JSON
/// lines say where things stand: after the first frame, once the game has started, and at the end:
/// {"frame":N,"started":true,"scene":"c1_1","window":[w,h],"player":[x,y,z],
///  "buttons":[{"name":"PauseButton","at":[x,y]}]}
/// (the player only in scenes that have one; the buttons the player can press, in window coordinates).
int RunWindowed(eng::Engine& engine, eng::Console& console, const WindowOptions& o = {});

/// What the machine offers a window for drawing: its GPU device nodes (none on a machine without a GPU)
/// and a name for the whole setup (video driver, display and devices) to remember a finding by.
struct GraphicsSetup {
    std::vector<std::string> gpuDevices;
    std::string name;
    /// The devices under /dev (dri cards and render nodes, nvidia), the display from the environment.
    static GraphicsSetup Probe(const char* videoDriver);
};

/// Whether the window tries an OpenGL renderer: not when asked to draw in software, not without a GPU
/// device (OpenGL there can only draw in software, slower than the game's own drawing, and its driver
/// alone costs tens of megabytes), and not on the setup where OpenGL was found drawing in software before.
bool TriesOpenGl(bool software, const GraphicsSetup& setup, const std::string& softwareGlSetup);

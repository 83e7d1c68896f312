#pragma once
// The player's settings: one JSON file under $XDG_CONFIG_HOME/drovask/, written with the defaults on the
// first start. A value that is missing or out of range falls back to its default (with a line in the log);
// a file that is not JSON at all is left alone and the defaults are used for the session.
//
// One set is in effect (Current): the window loads it at start, the settings screen changes it and
// commits, which saves the file, applies what the engine itself holds (bindings, volumes) and tells the
// window (Changed) to apply the rest (window mode and size, steering keys, the console).
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Json.h"
#include "engine/input/Input.h"

namespace eng {

struct GameSettings {
    /// How the window shows: "windowed", "fullscreen" (the screen's own mode) or "borderless" (a window
    /// the size of the desktop).
    static inline const std::vector<std::string> kWindowModes{"windowed", "fullscreen", "borderless"};

    int windowWidth = 540;
    int windowHeight = 960;
    std::string windowMode = "windowed";
    bool vsync = true;
    /// The graphics setup (see GraphicsSetup) on which OpenGL was found drawing in software; there the
    /// window draws itself from the start, without loading the OpenGL driver. Empty: none found yet.
    std::string softwareGlSetup;
    /// Volume of the sound effects, 0..1.
    float volume = 1;
    /// Volume of the music, 0..1.
    float musicVolume = 0.6f;
    /// Size of the interface relative to the layout, 0.75..1.5.
    float uiScale = 1;
    bool pauseOnFocusLoss = true;
    /// Fewer particles and glows.
    bool reducedEffects = false;
    bool screenShake = true;
    /// The developers' console on the backquote key (off for players; --dev-console turns it on too).
    bool developerConsole = false;
    /// Named actions and their keys and pad buttons (the engine's table).
    std::vector<ActionBinding> bindings = Input::DefaultBindings();
    /// Keys that steer, by direction ("up", "down", "left", "right").
    std::map<std::string, std::vector<Key>> moveKeys = DefaultMoveKeys();

    static std::map<std::string, std::vector<Key>> DefaultMoveKeys();
    bool fullscreen() const { return windowMode != "windowed"; }

    /// $XDG_CONFIG_HOME/drovask/settings.json.
    static std::string DefaultPath();
    /// Reads the file, writing it with the defaults when it does not exist. Problems go to `problems`.
    static GameSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);
    /// Writes the file (through a temporary file, so a crash never leaves half of it).
    bool Save(const std::string& path) const;

    Json ToJson() const;
    static GameSettings FromJson(const Json& j, std::vector<std::string>* problems,
                                 const std::string& path = "settings.json");

    /// Puts the bindings into the engine's action table and the volume on the listener.
    void Apply() const;
    /// Each steering key and the arrow it acts as (for the input mapping).
    std::map<Key, Key> MoveKeyMap() const;
    /// The steering keys as the player reads them, one set of four (up, left, down, right) each: "WASD",
    /// "Arrows" for the arrow keys, else the four key caps ("IJKL").
    std::vector<std::string> SteeringSets() const;

    // ---- the settings in effect ----
    static GameSettings& Current();
    /// Where Current is saved; empty: nowhere (headless runs keep the defaults to themselves).
    static std::string& CurrentPath();
    /// Saves Current (when it has a path), applies it and raises Changed. False when the file could not
    /// be written (the settings still apply for the session).
    static bool Commit();
    /// Raised after every commit.
    static Event<>& Changed();
};

}  // namespace eng

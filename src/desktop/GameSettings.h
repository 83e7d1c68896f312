#pragma once
// The player's settings: one JSON file under $XDG_CONFIG_HOME/drovask/, written with the defaults on the
// first start. A value that is missing or out of range falls back to its default (with a line in the log);
// a file that is not JSON at all is left alone and the defaults are used for the session.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/input/Input.h"

struct GameSettings {
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool vsync = true;
    /// The graphics setup (see GraphicsSetup) on which OpenGL was found drawing in software; there the
    /// window draws itself from the start, without loading the OpenGL driver. Empty: none found yet.
    std::string softwareGlSetup;
    /// Master volume, 0..1.
    float volume = 1;
    /// Size of the interface relative to the layout, 0.75..1.5.
    float uiScale = 1;
    bool pauseOnFocusLoss = true;
    /// Fewer particles and glows.
    bool reducedEffects = false;
    bool screenShake = true;
    /// Named actions and their keys and pad buttons (the engine's table).
    std::vector<eng::ActionBinding> bindings = eng::Input::DefaultBindings();
    /// Keys that steer, by direction ("up", "down", "left", "right").
    std::map<std::string, std::vector<eng::Key>> moveKeys = {
        {"up", {eng::Key::W, eng::Key::Up}},
        {"down", {eng::Key::S, eng::Key::Down}},
        {"left", {eng::Key::A, eng::Key::Left}},
        {"right", {eng::Key::D, eng::Key::Right}},
    };

    /// $XDG_CONFIG_HOME/drovask/settings.json.
    static std::string DefaultPath();
    /// Reads the file, writing it with the defaults when it does not exist. Problems go to `problems`.
    static GameSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);
    /// Writes the file (through a temporary file, so a crash never leaves half of it).
    bool Save(const std::string& path) const;

    eng::Json ToJson() const;
    static GameSettings FromJson(const eng::Json& j, std::vector<std::string>* problems,
                                 const std::string& path = "settings.json");

    /// Puts the bindings into the engine's action table and the volume on the listener.
    void Apply() const;
    /// Each steering key and the arrow it acts as (for the input mapping).
    std::map<eng::Key, eng::Key> MoveKeyMap() const;
};

/*
 * Turns the player's settings into JSON and back, keeps them on disk and puts them into effect.
 * Reading starts from a set of defaults and overwrites only what the file supplies in usable form,
 * so a partial or partly wrong file still gives a complete set; what was wrong is collected as
 * lines of text. Saving goes through a temporary file. A change to the shared set takes effect
 * through Commit, which saves, applies and then notifies, in that order.
 */
#include "engine/settings/GameSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"
#include "engine/input/KeyNames.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Entries that are not strings or not known names are reported and left out; the others keep their
// order, which SteeringSets relies on. A list with no usable entry comes back empty, not as the
// defaults.
std::vector<Key> Keys(const Json& names, const std::string& where, std::vector<std::string>* problems) {
    std::vector<Key> out;
    for (const auto& n : names) {
        auto k = n.is_string() ? KeyFromName(n.get<std::string>()) : std::nullopt;
        if (k)
            out.push_back(*k);
        else if (problems)
            problems->push_back(where + ": unknown key " + n.dump());
    }
    return out;
}

}  // namespace

// The position in each list matters: the first keys of the four directions make one steering set,
// the second keys another. These four names are also the only directions FromJson accepts.
std::map<std::string, std::vector<Key>> GameSettings::DefaultMoveKeys() {
    return {
        {"up", {Key::W, Key::Up}},
        {"down", {Key::S, Key::Down}},
        {"left", {Key::A, Key::Left}},
        {"right", {Key::D, Key::Right}},
    };
}

std::string GameSettings::DefaultPath() {
    return (fs::path(Paths::ConfigDir()) / "settings.json").string();
}

Json GameSettings::ToJson() const {
    Json j = Json::object();
    j["window"] = {{"width", windowWidth},
                   {"height", windowHeight},
                   {"mode", windowMode},
                   {"vsync", vsync},
                   {"softwareGlSetup", softwareGlSetup}};
    j["volume"] = volume;
    j["musicVolume"] = musicVolume;
    j["uiScale"] = uiScale;
    j["pauseOnFocusLoss"] = pauseOnFocusLoss;
    j["reducedEffects"] = reducedEffects;
    j["screenShake"] = screenShake;
    j["developerConsole"] = developerConsole;
    Json move = Json::object();
    for (const auto& [dir, keys] : moveKeys) {
        Json list = Json::array();
        for (Key k : keys) list.push_back(KeyName(k));
        move[dir] = list;
    }
    j["move"] = move;
    Json actions = Json::object();
    for (const auto& b : bindings) {
        Json keys = Json::array(), buttons = Json::array();
        for (Key k : b.keys) keys.push_back(KeyName(k));
        for (GamepadButton g : b.buttons) buttons.push_back(ButtonName(g));
        // The file keys the actions by name, so of two bindings with the same action the later one
        // is what gets written.
        actions[b.action] = {{"keys", keys}, {"buttons", buttons}};
    }
    j["actions"] = actions;
    return j;
}

GameSettings GameSettings::FromJson(const Json& j, std::vector<std::string>* problems,
                                    const std::string& path) {
    GameSettings s;
    // Without a list to take them the problems go unsaid: the window reads the file again to compare.
    std::vector<std::string> unsaid;
    if (!problems) problems = &unsaid;
    if (!j.is_object()) {
        problems->push_back("the settings are not a JSON object; the defaults are used");
        return s;
    }
    SettingsReader r(j, path, problems);
    if (auto w = r.Object("window")) {
        // Files from before the window modes say only whether the window filled the screen.
        bool fullscreen = false;
        w->Read("width", s.windowWidth, 200, 16384)
            .Read("height", s.windowHeight, 200, 16384)
            .Read("fullscreen", fullscreen)
            .Read("vsync", s.vsync)
            .Read("softwareGlSetup", s.softwareGlSetup);
        // The old flag maps to borderless, not to the fullscreen mode. It is handled before "mode"
        // so that a file with both follows "mode".
        if (fullscreen) s.windowMode = "borderless";
        // The fallback for an unknown mode: with "fullscreen": true and "mode": "tiled" the result
        // is borderless, not the default windowed.
        const std::string before = s.windowMode;
        w->Read("mode", s.windowMode);
        if (std::find(kWindowModes.begin(), kWindowModes.end(), s.windowMode) == kWindowModes.end()) {
            w->Problem("mode", "it is not windowed, fullscreen or borderless");
            s.windowMode = before;
        }
    }
    r.Read("volume", s.volume, 0.f, 1.f)
        .Read("musicVolume", s.musicVolume, 0.f, 1.f)
        .Read("uiScale", s.uiScale, 0.75f, 1.5f)
        .Read("pauseOnFocusLoss", s.pauseOnFocusLoss)
        .Read("reducedEffects", s.reducedEffects)
        .Read("screenShake", s.screenShake)
        .Read("developerConsole", s.developerConsole);
    if (j.contains("move") && j["move"].is_object()) {
        for (auto& [dir, keys] : j["move"].items()) {
            // moveKeys still holds the defaults here, so its own keys serve as the list of known
            // directions.
            if (!s.moveKeys.count(dir)) {
                if (problems) problems->push_back("move: unknown direction '" + dir + "'");
                continue;
            }
            // A list replaces the direction's default keys as a whole, even when it is empty; a
            // direction the file leaves out keeps its defaults.
            if (keys.is_array()) s.moveKeys[dir] = Keys(keys, "move." + dir, problems);
        }
    }
    if (j.contains("actions") && j["actions"].is_object()) {
        for (auto& [action, v] : j["actions"].items()) {
            if (!v.is_object()) continue;
            // Starts empty rather than from the default binding: an action listed with only "keys"
            // ends up without pad buttons.
            ActionBinding b{action, {}, {}};
            if (v.contains("keys") && v["keys"].is_array())
                b.keys = Keys(v["keys"], "actions." + action, problems);
            if (v.contains("buttons") && v["buttons"].is_array())
                for (const auto& n : v["buttons"]) {
                    auto g = n.is_string() ? ButtonFromName(n.get<std::string>()) : std::nullopt;
                    if (g)
                        b.buttons.push_back(*g);
                    else if (problems)
                        problems->push_back("actions." + action + ": unknown button " + n.dump());
                }
            // Unlike directions, an action that is not in the table is no problem: it is added as
            // a new binding.
            auto it = std::find_if(s.bindings.begin(), s.bindings.end(),
                                   [&](auto& x) { return x.action == action; });
            if (it != s.bindings.end())
                *it = b;
            else
                s.bindings.push_back(b);
        }
    }
    return s;
}

GameSettings GameSettings::Load(const std::string& path, std::vector<std::string>* problems) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        GameSettings s;
        if (!s.Save(path) && problems) problems->push_back("cannot write the default settings to " + path);
        return s;
    }
    std::vector<std::string> unsaid;
    std::optional<Json> file = ReadSettingsObject(path, "game", problems ? problems : &unsaid);
    // When the read yields nothing the defaults are returned and the file is not written here, so
    // its contents stay for the player to mend.
    return file ? FromJson(*file, problems, path) : GameSettings{};
}

bool GameSettings::Save(const std::string& path) const {
    std::error_code ec;
    // The error is not looked at: if the directory could not be made, opening the temporary file
    // fails below.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(tmp, std::ios::trunc);
        if (!f) return false;
        f << ToJson().dump(2) << '\n';
        // Flushed before the check, since an error in writing out the buffer would otherwise show
        // only when the stream is destroyed, unseen.
        f.flush();
        if (!f) return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

void GameSettings::Apply() const {
    for (const auto& b : bindings) Input::Bind(b.action, b.keys, b.buttons);
    Audio::Get().listenerVolume = volume;
    Audio::Get().musicVolume = musicVolume;
}

std::map<Key, Key> GameSettings::MoveKeyMap() const {
    std::map<Key, Key> out;
    const std::pair<const char*, Key> arrows[] = {
        {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left}, {"right", Key::Right}};
    for (auto [dir, arrow] : arrows) {
        auto it = moveKeys.find(dir);
        if (it == moveKeys.end()) continue;
        for (Key k : it->second) out[k] = arrow;
    }
    // The engine steers with WASD as well as the arrows: a letter moved elsewhere must not keep steering.
    for (Key k : {Key::W, Key::A, Key::S, Key::D})
        if (!out.count(k)) out[k] = Key::Unknown;
    return out;
}

// Set i takes the i-th key of each direction and the list ends at the first i some direction
// lacks. The defaults give "WASD" for 0 and "Arrows" for 1, then stop at 2; a direction without
// keys leaves no sets at all.
std::vector<std::string> GameSettings::SteeringSets() const {
    std::vector<std::string> sets;
    for (size_t i = 0;; ++i) {
        std::string set;
        for (const char* dir : {"up", "left", "down", "right"}) {
            auto it = moveKeys.find(dir);
            if (it == moveKeys.end() || it->second.size() <= i) return sets;
            set += KeyLabel(it->second[i]);
        }
        sets.push_back(set == "UpLeftDownRight" ? std::string("Arrows") : set);
    }
}

GameSettings& GameSettings::Current() {
    // Made on the first call, so that other static objects can use it whatever the order of
    // initialisation.
    static GameSettings current;
    return current;
}

std::string& GameSettings::CurrentPath() {
    static std::string path;
    return path;
}

Event<>& GameSettings::Changed() {
    static Event<> changed;
    return changed;
}

bool GameSettings::Commit() {
    const GameSettings& s = Current();
    bool saved = true;
    if (!CurrentPath().empty() && !s.Save(CurrentPath())) {
        Log::Warn("Settings: cannot write {}", CurrentPath());
        saved = false;
    }
    s.Apply();
    // Raised last, so that listeners find the bindings and volumes already in place.
    Changed().Raise();
    return saved;
}

}  // namespace eng

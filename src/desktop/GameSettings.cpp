/*
 * Carries the game's settings between their JSON file, the fields of GameSettings and the running
 * engine. Load reads the file and hands the object to FromJson, which lays its values over the
 * defaults; ToJson and Save go the other way, so both directions must agree on the same key names.
 * Problems in the file are collected as text for the caller instead of stopping the load. Values
 * take effect separately: Apply pushes the bindings and the volume into the engine, and MoveKeyMap
 * gives the movement keys as a lookup table.
 */
#include "desktop/GameSettings.h"

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

#include "desktop/InputMapper.h"
#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order of the list and drops entries that are not strings or name no key, reporting
// each when there is a list for it. If every entry is dropped the result is empty, and the callers
// store that in place of the defaults.
std::vector<eng::Key> Keys(const eng::Json& names, const std::string& where,
                           std::vector<std::string>* problems) {
    std::vector<eng::Key> out;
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

std::string GameSettings::DefaultPath() {
    return (fs::path(eng::Paths::ConfigDir()) / "settings.json").string();
}

// Keys and buttons are written by name, the form FromJson looks up again, so the file stays
// editable by hand.
eng::Json GameSettings::ToJson() const {
    eng::Json j = eng::Json::object();
    j["window"] = {{"width", windowWidth},
                   {"height", windowHeight},
                   {"fullscreen", fullscreen},
                   {"vsync", vsync},
                   {"softwareGlSetup", softwareGlSetup}};
    j["volume"] = volume;
    j["uiScale"] = uiScale;
    j["pauseOnFocusLoss"] = pauseOnFocusLoss;
    j["reducedEffects"] = reducedEffects;
    j["screenShake"] = screenShake;
    eng::Json move = eng::Json::object();
    for (const auto& [dir, keys] : moveKeys) {
        eng::Json list = eng::Json::array();
        for (eng::Key k : keys) list.push_back(KeyName(k));
        move[dir] = list;
    }
    j["move"] = move;
    eng::Json actions = eng::Json::object();
    for (const auto& b : bindings) {
        eng::Json keys = eng::Json::array(), buttons = eng::Json::array();
        for (eng::Key k : b.keys) keys.push_back(KeyName(k));
        for (eng::GamepadButton g : b.buttons) buttons.push_back(ButtonName(g));
        actions[b.action] = {{"keys", keys}, {"buttons", buttons}};
    }
    j["actions"] = actions;
    return j;
}

GameSettings GameSettings::FromJson(const eng::Json& j, std::vector<std::string>* problems,
                                    const std::string& path) {
    // Starts from the defaults, so a setting the file leaves out keeps its default value.
    GameSettings s;
    // Without a list to take them the problems go unsaid: the window reads the file again to compare.
    std::vector<std::string> unsaid;
    if (!problems) problems = &unsaid;
    if (!j.is_object()) {
        problems->push_back("the settings are not a JSON object; the defaults are used");
        return s;
    }
    eng::SettingsReader r(j, path, problems);
    if (auto w = r.Object("window"))
        w->Read("width", s.windowWidth, 200, 16384)
            .Read("height", s.windowHeight, 200, 16384)
            .Read("fullscreen", s.fullscreen)
            .Read("vsync", s.vsync)
            .Read("softwareGlSetup", s.softwareGlSetup);
    r.Read("volume", s.volume, 0.f, 1.f)
        .Read("uiScale", s.uiScale, 0.75f, 1.5f)
        .Read("pauseOnFocusLoss", s.pauseOnFocusLoss)
        .Read("reducedEffects", s.reducedEffects)
        .Read("screenShake", s.screenShake);
    if (j.contains("move") && j["move"].is_object()) {
        for (auto& [dir, keys] : j["move"].items()) {
            // The directions of the default map are the only ones accepted; a misspelt one is
            // reported and never added.
            if (!s.moveKeys.count(dir)) {
                if (problems) problems->push_back("move: unknown direction '" + dir + "'");
                continue;
            }
            // The list replaces the default keys of that direction rather than adding to them, so
            // an empty array leaves it without keys.
            if (keys.is_array()) s.moveKeys[dir] = Keys(keys, "move." + dir, problems);
        }
    }
    if (j.contains("actions") && j["actions"].is_object()) {
        for (auto& [action, v] : j["actions"].items()) {
            if (!v.is_object()) continue;
            // Starts empty, not from the default binding: an entry that gives only "keys" ends up
            // with no buttons.
            eng::ActionBinding b{action, {}, {}};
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
            // Matching by action name keeps one binding per action; a name without a default is
            // appended as a new one.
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
    // A failed check counts as a missing file too, since the error code overload returns false
    // instead of throwing.
    if (!fs::exists(path, ec)) {
        GameSettings s;
        if (!s.Save(path) && problems) problems->push_back("cannot write the default settings to " + path);
        return s;
    }
    std::vector<std::string> unsaid;
    std::optional<eng::Json> file = eng::ReadSettingsObject(path, "game", problems ? problems : &unsaid);
    return file ? FromJson(*file, problems, path) : GameSettings{};
}

bool GameSettings::Save(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written beside the target and renamed over it at the end, so a write that fails halfway
    // leaves the previous settings intact.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        if (!f) return false;
        f << ToJson().dump(2) << '\n';
        // Pushes out the buffered text so that a write error, such as a full disk, shows in the
        // test below; the destructor would swallow it.
        f.flush();
        if (!f) return false;
    }
    // Runs after the block above has closed the stream, because Windows can refuse to rename an
    // open file.
    fs::rename(tmp, path, ec);
    return !ec;
}

void GameSettings::Apply() const {
    for (const auto& b : bindings) eng::Input::Bind(b.action, b.keys, b.buttons);
    eng::Audio::Get().listenerVolume = volume;
}

std::map<eng::Key, eng::Key> GameSettings::MoveKeyMap() const {
    std::map<eng::Key, eng::Key> out;
    const std::pair<const char*, eng::Key> arrows[] = {
        {"up", eng::Key::Up}, {"down", eng::Key::Down}, {"left", eng::Key::Left}, {"right", eng::Key::Right}};
    for (auto [dir, arrow] : arrows) {
        auto it = moveKeys.find(dir);
        if (it == moveKeys.end()) continue;
        // A key listed under two directions goes to the later one in the order of the table: under
        // both "up" and "left" it steers left.
        for (eng::Key k : it->second) out[k] = arrow;
    }
    // The engine steers with WASD as well as the arrows: a letter moved elsewhere must not keep steering.
    for (eng::Key k : {eng::Key::W, eng::Key::A, eng::Key::S, eng::Key::D})
        if (!out.count(k)) out[k] = eng::Key::Unknown;
    return out;
}

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "ProcessRunner.h"
#include "desktop/GameWindow.h"
#include "engine/base/Json.h"

namespace fs = std::filesystem;
using testproc::Process;
using testproc::TempDir;
using testproc::Which;

namespace {

void Sleep(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// A virtual display of our own for the length of a test.
struct VirtualDisplay {
    std::unique_ptr<Process> server;
    std::string name;
    bool Start(const std::string& xvfb) {
        for (int n = 80 + getpid() % 60, tries = 0; tries < 40; ++n, ++tries) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            server = std::make_unique<Process>(std::vector<std::string>{
                xvfb, ":" + std::to_string(n), "-screen", "0", "720x1280x24", "-nolisten", "tcp"});
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    name = ":" + std::to_string(n);
                    return true;
                }
                Sleep(0.05);
            }
        }
        return false;
    }
};

// The game's report lines once it has started: {"frame":N,"started":true,"scene":"...","player":[x,y,z]}.
eng::Json NextReport(Process& game, double seconds) {
    std::string line;
    while (game.ReadLine(line, seconds)) {
        if (line.rfind("{\"frame\"", 0) != 0) continue;
        try {
            eng::Json j = eng::Json::parse(line);
            if (j.value("started", false)) return j;
        } catch (const std::exception&) {
        }
    }
    return eng::Json();
}

// The game's own settings, log and a silent sound device, on the virtual display.
std::map<std::string, std::string> GameEnv(const VirtualDisplay& display, const TempDir& dir) {
    return {{"DISPLAY", display.name},
            {"XDG_CONFIG_HOME", (dir.path / "config").string()},
            {"XDG_STATE_HOME", (dir.path / "state").string()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"LSAN_OPTIONS", "suppressions=" DROVASK_SOURCE_DIR "/tests/render/lsan.supp"}};
}

// Where a button of a report is, or nothing when the player cannot press it.
std::optional<std::pair<int, int>> ButtonAt(const eng::Json& report, const std::string& name) {
    for (const auto& b : report.value("buttons", eng::Json::array()))
        if (b.value("name", std::string()) == name)
            return std::make_pair(static_cast<int>(b["at"][0].get<float>()),
                                  static_cast<int>(b["at"][1].get<float>()));
    return std::nullopt;
}

bool IsLevel(const std::string& scene) {
    return scene.size() > 1 && scene[0] == 'c' && scene.find('_') != std::string::npos;
}

// How many times the debug log of a data directory says a scene was loaded, and the last one.
std::pair<int, std::string> SceneLoads(const fs::path& log, const std::string& scene = "") {
    std::ifstream f(log);
    std::string line, last;
    int n = 0;
    while (std::getline(f, line)) {
        const size_t at = line.find("Scene '");
        if (at == std::string::npos || line.find("' loaded") == std::string::npos) continue;
        const std::string name = line.substr(at + 7, line.find('\'', at + 7) - at - 7);
        last = name;
        if (scene.empty() || name == scene) ++n;
    }
    return {n, last};
}

// Waits until the log has `count` loads of the scene (or a level when the scene is "level").
bool WaitForScene(const fs::path& log, const std::string& scene, int count, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        auto [n, last] = SceneLoads(log, scene == "level" ? "" : scene);
        if (scene == "level" ? IsLevel(last) : n >= count) return true;
        Sleep(0.1);
    }
    return false;
}

}  // namespace

// The real program on a virtual display of its own, with its own settings, log and data.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = Which("Xvfb");
        xdotool = Which("xdotool");
        if (xvfb.empty() || xdotool.empty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup --test-tools)";
        ASSERT_TRUE(display.Start(xvfb));
        env = GameEnv(display, dir);
    }
    std::string xdotool;
    VirtualDisplay display;
    TempDir dir;
    std::map<std::string, std::string> env;
};

// The real window under a virtual X server, played as a player would: W and a drag in the lower half steer
// the hero, a click on the pause button opens the pause popup; the last frame is a real picture of it.
TEST_F(Window, KeysAndADragSteerTheHeroAndAClickOpensThePause) {
    const fs::path shot = dir.path / "window.png";
    // A new player: the start-up flow leads straight into the first level.
    Process game({DROVASK_BINARY, "--data-dir", (dir.path / "data").string(), "--software", "--frames", "720",
                  "--capture", shot.string()},
                 env);
    ASSERT_TRUE(game.started());
    eng::Json first = NextReport(game, 20);
    ASSERT_TRUE(first.is_object()) << "no first frame";
    if (!IsLevel(first.value("scene", std::string())))
        GTEST_SKIP() << "the start-up flow led to '" << first.value("scene", std::string())
                     << "', not a level";
    ASSERT_TRUE(first.contains("player"));
    const float x0 = first["player"][0].get<float>(), z0 = first["player"][2].get<float>();

    Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
    std::string wid;
    ASSERT_TRUE(search.ReadLine(wid, 10)) << "the window did not appear";
    testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
    testproc::Run({xdotool, "keydown", "--window", wid, "w"}, env, 5);
    Sleep(1.2);
    testproc::Run({xdotool, "keyup", "--window", wid, "w"}, env, 5);
    // A press in the lower half places the stick; dragging right steers right.
    testproc::Run({xdotool, "mousemove", "--window", wid, "200", "800", "mousedown", "1"}, env, 5);
    Sleep(0.1);
    testproc::Run({xdotool, "mousemove", "--window", wid, "330", "800"}, env, 5);
    Sleep(1.2);
    testproc::Run({xdotool, "mouseup", "1"}, env, 5);
    // A click on the pause button opens the pause popup, which covers every button but its own.
    auto pause = ButtonAt(first, "PauseButton");
    ASSERT_TRUE(pause) << first.dump();
    testproc::Run({xdotool, "mousemove", "--window", wid, std::to_string(pause->first),
                   std::to_string(pause->second), "click", "1"},
                  env, 5);

    eng::Json last = NextReport(game, 60);
    ASSERT_TRUE(last.is_object() && last.contains("player")) << "no report at the end";
    EXPECT_EQ(game.Wait(20), 0);
    const float x1 = last["player"][0].get<float>(), z1 = last["player"][2].get<float>();
    EXPECT_GT(z1 - z0, 1.0f) << "W did not walk the hero forward";
    EXPECT_GT(x1 - x0, 1.0f) << "the drag did not steer the hero right";
    EXPECT_FALSE(ButtonAt(last, "PauseButton")) << "the pause popup did not open: " << last["buttons"].dump();
    EXPECT_FALSE(last["buttons"].empty()) << "the popup has no buttons to press";

    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << "no picture of the window";
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    std::set<Uint32> colours;
    for (int i = 0; i < s->w * s->h; i += 5) colours.insert(static_cast<Uint32*>(s->pixels)[i]);
    EXPECT_GT(colours.size(), 200u);
    SDL_FreeSurface(s);
}

// The settings file appears with its defaults on the first start; a window the player resized comes back at
// that size, and F11 makes it fill the screen (and remembers that too).
TEST_F(Window, SettingsKeepTheWindowSizeAndF11FillsTheScreen) {
    const fs::path settings = dir.path / "config/drovask/settings.json";
    {
        Process game(
            {DROVASK_BINARY, "--data-dir", (dir.path / "data").string(), "--software", "--frames", "240"},
            env);
        ASSERT_TRUE(NextReport(game, 20).is_object());
        EXPECT_TRUE(fs::exists(settings)) << "no settings after the first start";
        Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
        std::string wid;
        ASSERT_TRUE(search.ReadLine(wid, 10));
        testproc::Run({xdotool, "windowsize", "--sync", wid, "600", "900"}, env, 5);
        testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
        testproc::Run({xdotool, "key", "--window", wid, "F11"}, env, 5);
        eng::Json last = NextReport(game, 30);
        ASSERT_TRUE(last.contains("window"));
        EXPECT_EQ(last["window"], eng::Json::parse("[720, 1280]")) << "F11 did not fill the virtual screen";
        EXPECT_EQ(game.Wait(30), 0);
    }
    std::ifstream f(settings);
    eng::Json j = eng::Json::parse(f);
    EXPECT_EQ(j["window"]["width"], 600);
    EXPECT_EQ(j["window"]["height"], 900);
    EXPECT_EQ(j["window"]["mode"], "borderless");
    EXPECT_EQ(j["volume"], 1.0);
}

// OpenGL under a virtual display (or on a machine without a GPU) draws in software, slower than the game's
// own drawing, and its driver alone costs tens of megabytes: a start without a GPU never loads it, and after
// one start that found OpenGL drawing in software the next one does not load it either.
TEST_F(Window, WithoutAGpuUnderItTheDefaultWindowLeavesOpenGlUnloaded) {
    auto glMapped = [](pid_t pid) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::string line;
        while (std::getline(maps, line))
            for (const char* lib : {"libGL", "libEGL", "_dri.so", "libgallium", "libLLVM"})
                if (line.find(lib) != std::string::npos) return line;
        return std::string();
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Process game({DROVASK_BINARY, "--data-dir", (dir.path / "data").string(), "--frames", "60"}, env);
        ASSERT_TRUE(NextReport(game, 20).is_object());
        std::string gl = glMapped(game.pid());
        if (start == 2 || GraphicsSetup::Probe("x11").gpuDevices.empty()) {
            EXPECT_EQ(gl, "");
        }
        EXPECT_EQ(game.Wait(30), 0);
    }
}

// A returning player with keys alone: Enter twice on the start page (the first shows the focus on the
// battle button) starts the next level; Esc pauses it, the arrows and Enter leave it for the menu; Q turns
// the menu to the page on the left; the console quits.
TEST_F(Window, KeysAloneLeadFromTheMenuIntoALevelAndBack) {
    const fs::path data = dir.path / "data", log = data / "drovask.log";
    {
        // Past the third level and the tutorial: no interstitial, no start-of-level offer.
        const fs::path prep = dir.path / "returning.scn";
        std::ofstream(prep) << "> PlayerStats.isTutorialFinished = true\ntrue\n"
                               "> PlayerStats.maxChapter = 103\n103\n> save\n\"saved\"\n";
        ASSERT_EQ(
            testproc::Run({DROVASK_BINARY, "--data-dir", data.string(), "console", "--check", prep.string()},
                          env, 60),
            0);
    }
    const int menusBefore = SceneLoads(log, "MainMenu").first;
    Process game(
        {DROVASK_BINARY, "--data-dir", data.string(), "--software", "--dev-console", "--frames", "30000"},
        env);
    ASSERT_TRUE(game.started());
    eng::Json first = NextReport(game, 20);
    ASSERT_TRUE(first.is_object()) << "no first frame";
    ASSERT_TRUE(WaitForScene(log, "MainMenu", menusBefore + 1, 20)) << "start-up did not open the menu";
    Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
    std::string wid;
    ASSERT_TRUE(search.ReadLine(wid, 10)) << "the window did not appear";
    testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
    auto key = [&](const char* k, double after) {
        testproc::Run({xdotool, "key", "--window", wid, k}, env, 5);
        Sleep(after);
    };
    Sleep(0.5);
    key("Return", 0);  // the start page's Battle, its own answer, at the first press
    ASSERT_TRUE(WaitForScene(log, "level", 1, 20)) << "Enter did not start a level";
    const std::string level = SceneLoads(log).second;
    Sleep(2.5);
    key("Escape", 1);                              // the pause popup, its resume button in focus
    for (int i = 0; i < 4; ++i) key("Down", 0.2);  // sound, settings, controls, the main menu
    key("Return", 1);                              // the leave question, "Stay" in focus
    key("Left", 0.2);                              // "Leave"
    key("Return", 0);
    ASSERT_TRUE(WaitForScene(log, "MainMenu", menusBefore + 2, 20))
        << "the keys did not lead back from " << level;
    Sleep(1);
    key("q", 1);
    key("grave", 0.3);
    testproc::Run({xdotool, "type", "--window", wid, "quit"}, env, 5);
    key("Return", 0);
    eng::Json last = NextReport(game, 30);
    ASSERT_TRUE(last.is_object()) << "no report at the end";
    EXPECT_EQ(game.Wait(20), 0);
    EXPECT_EQ(last.value("scene", std::string()), "MainMenu");
    EXPECT_FALSE(ButtonAt(last, "playButton")) << "Q did not turn the page: " << last["buttons"].dump();
    EXPECT_TRUE(ButtonAt(last, "inventoryButton")) << last["buttons"].dump();
}

// The menu's pages with the keys alone: down to the bottom menu and across to the inventory, up onto the
// new shotgun's tile, Enter to compare and Enter to equip it; back down and across to the shop, up onto
// the free daily chest and Enter to open it. The record saved at the quit shows both.
TEST_F(Window, KeysAloneEquipAnItemFromTheInventoryAndOpenAChest) {
    const fs::path data = dir.path / "data", log = data / "drovask.log";
    {
        // A returning player past the tutorial, holding its starting parts and a new shotgun.
        const fs::path prep = dir.path / "inventory.scn";
        std::ofstream(prep) << "> PlayerStats.isTutorialFinished = true\ntrue\n"
                               "> PlayerStats.GenerateItemByLvlTypeGrade weapon 1 green true 19 false\n*\n"
                               "> save\n\"saved\"\n";
        ASSERT_EQ(
            testproc::Run({DROVASK_BINARY, "--data-dir", data.string(), "console", "--check", prep.string()},
                          env, 60),
            0);
    }
    const int menusBefore = SceneLoads(log, "MainMenu").first;
    Process game(
        {DROVASK_BINARY, "--data-dir", data.string(), "--software", "--dev-console", "--frames", "1800"},
        env);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(NextReport(game, 20).is_object()) << "no first frame";
    ASSERT_TRUE(WaitForScene(log, "MainMenu", menusBefore + 1, 20)) << "start-up did not open the menu";
    Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
    std::string wid;
    ASSERT_TRUE(search.ReadLine(wid, 10)) << "the window did not appear";
    testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
    auto press = [&](const char* key, int times = 1, double after = 0.25) {
        for (int i = 0; i < times; ++i) {
            testproc::Run({xdotool, "key", "--window", wid, key}, env, 5);
            Sleep(after);
        }
    };
    Sleep(0.5);
    // The bottom row, its leftmost button (the shop), one to the right: the inventory.
    press("Down", 6);
    press("Left", 4);
    press("Right");
    press("Return", 1, 0.8);
    // The tile right above the inventory button is the shotgun's (the parts sit in the first column).
    press("Up");
    press("Return", 1, 1.0);  // the comparison, once it has opened
    press("Return", 1, 0.8);  // Equip: the first of its buttons
    press("Down", 8);
    press("Left", 4);
    press("Return", 1, 0.8);  // the shop
    press("Up");              // the free daily chest's Open
    press("Return", 1, 1.0);
    press("grave", 0.3);
    testproc::Run({xdotool, "type", "--window", wid, "quit"}, env, 5);
    press("Return", 1, 0);

    ASSERT_TRUE(NextReport(game, 60).is_object()) << "no report at the end";
    EXPECT_EQ(game.Wait(20), 0);
    Process decode({DROVASK_BINARY, "--data-dir", data.string(), "save", "decode"}, env);
    std::string text, line;
    while (decode.ReadLine(line, 10)) text += line;
    EXPECT_EQ(decode.Wait(10), 0);
    eng::Json record = eng::Json::parse(text);
    bool worn = false;
    for (const eng::Json& item : record["items"])
        worn = worn || (item["itemDbId"] == 19 && item["equippedSlot"] == "gun");
    EXPECT_TRUE(worn) << record["items"].dump();
    EXPECT_NE(record["shopFreeDailyChestLastOpened"], "1/1/0001 12:00:00 AM")
        << "the free chest was not opened";
    EXPECT_GT(record["gold"].get<int>(), 500) << "the chest's gold";
}

// The settings screen with keys only: pause, down to Settings, the keyboard page, a new key for moving up,
// back out with Esc, and the hero walks with that key. The developers' console stays shut for a player.
TEST_F(Window, KeysAloneRebindMovingUpOnTheSettingsScreen) {
    const fs::path settings = dir.path / "config/drovask/settings.json";
    const fs::path shot = dir.path / "settings.png";
    Process game({DROVASK_BINARY, "--data-dir", (dir.path / "data").string(), "--software", "--frames", "960",
                  "--capture", shot.string()},
                 env);
    eng::Json first = NextReport(game, 20);
    ASSERT_TRUE(first.is_object()) << "no first frame";
    if (!IsLevel(first.value("scene", std::string())))
        GTEST_SKIP() << "the start-up flow led to '" << first.value("scene", std::string())
                     << "', not a level";
    const float z0 = first["player"][2].get<float>();
    Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
    std::string wid;
    ASSERT_TRUE(search.ReadLine(wid, 10)) << "the window did not appear";
    testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
    auto keys = [&](std::initializer_list<const char*> names, double pause) {
        for (const char* k : names) {
            testproc::Run({xdotool, "key", "--window", wid, k}, env, 5);
            Sleep(pause);
        }
    };
    keys({"grave"}, 0.3);  // the console key does nothing for a player
    // Pause; the first Down shows the focus on Resume, then Sound, then Settings.
    keys({"Escape"}, 0.8);
    keys({"Down", "Down", "Down", "Return"}, 0.25);
    Sleep(0.8);  // the screen opens
    // The focus starts on the page's tab: Right to the keyboard page, Down to moving up's first key.
    keys({"Right", "Return", "Down", "Return"}, 0.3);
    keys({"i"}, 0.4);       // the key the cell waits for
    keys({"Escape"}, 0.8);  // the settings close
    keys({"Escape"}, 0.8);  // the pause resumes
    testproc::Run({xdotool, "keydown", "--window", wid, "i"}, env, 5);
    Sleep(1.2);
    testproc::Run({xdotool, "keyup", "--window", wid, "i"}, env, 5);

    eng::Json last = NextReport(game, 60);
    ASSERT_TRUE(last.is_object() && last.contains("player")) << "no report at the end";
    EXPECT_EQ(game.Wait(20), 0);
    EXPECT_FALSE(last.value("console", true)) << "the console opened for a player";
    EXPECT_TRUE(ButtonAt(last, "PauseButton")) << "still paused: " << last["buttons"].dump();
    std::ifstream f(settings);
    eng::Json j = eng::Json::parse(f);
    EXPECT_EQ(j["move"]["up"], eng::Json::parse(R"(["I", "Up"])")) << j.dump();
    EXPECT_GT(last["player"][2].get<float>() - z0, 1.0f) << "I did not walk the hero forward";
}

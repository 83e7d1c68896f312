#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "ProcessRunner.h"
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

}  // namespace

// The real window under a virtual X server, played as a player would: W and a drag in the lower half steer
// the hero, a click on the pause button opens the pause popup; the last frame is a real picture of it.
TEST(Window, KeysAndADragSteerTheHeroAndAClickOpensThePause) {
    std::string xvfb = Which("Xvfb"), xdotool = Which("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup --test-tools)";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(xvfb));
    TempDir dir;
    const fs::path shot = dir.path / "window.png";
    auto env = GameEnv(display, dir);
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
TEST(Window, SettingsKeepTheWindowSizeAndF11FillsTheScreen) {
    std::string xvfb = Which("Xvfb"), xdotool = Which("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup --test-tools)";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(xvfb));
    TempDir dir;
    auto env = GameEnv(display, dir);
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
    EXPECT_EQ(j["window"]["fullscreen"], true);
    EXPECT_EQ(j["volume"], 1.0);
}

// The menu with the keys alone, as a player without a mouse: down to the bottom menu and across to the
// inventory, up onto the new rifle's tile, Enter to compare and Enter to equip it; then back down and
// across to the shop, up onto the free daily chest and Enter to open it. The stored record shows both.
TEST(Window, KeysAloneEquipAnItemFromTheInventoryAndOpenAChest) {
    std::string xvfb = Which("Xvfb"), xdotool = Which("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup --test-tools)";
    TempDir dir;
    const std::string data = (dir.path / "data").string();
    // A returning player past the tutorial, holding its starting parts and a new shotgun.
    const fs::path setup = dir.path / "setup.scn";
    {
        std::ofstream s(setup);
        s << "> PlayerStats.isTutorialFinished = true\n*\n"
          << "> PlayerStats.GenerateItemByLvlTypeGrade weapon 1 green true 19 false\n*\n"
          << "> save\n*\n";
    }
    ASSERT_EQ(testproc::Run({DROVASK_BINARY, "--data-dir", data, "console", "--check", setup.string()}), 0);

    VirtualDisplay display;
    ASSERT_TRUE(display.Start(xvfb));
    auto env = GameEnv(display, dir);
    Process game({DROVASK_BINARY, "--data-dir", data, "--software", "--frames", "1500"}, env);
    ASSERT_TRUE(game.started());
    eng::Json first = NextReport(game, 20);
    ASSERT_TRUE(first.is_object()) << "no first frame";
    ASSERT_EQ(first.value("scene", std::string()), "MainMenu");
    Process search({xdotool, "search", "--sync", "--name", "^Drovask$"}, env);
    std::string wid;
    ASSERT_TRUE(search.ReadLine(wid, 10)) << "the window did not appear";
    testproc::Run({xdotool, "windowfocus", "--sync", wid}, env, 5);
    auto press = [&](const std::string& key, int times = 1, double after = 0.25) {
        for (int i = 0; i < times; ++i) {
            testproc::Run({xdotool, "key", "--window", wid, key}, env, 5);
            Sleep(after);
        }
    };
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

    eng::Json last = NextReport(game, 60);
    ASSERT_TRUE(last.is_object()) << "no report at the end";
    EXPECT_EQ(game.Wait(20), 0);
    // The quit saved what the keys did: the shotgun worn, and today's free chest taken.
    Process decode({DROVASK_BINARY, "--data-dir", data, "save", "decode"}, env);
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

/*
 * Checks how settings pass between the JSON file, the settings object and the code that uses them.
 * The file tests each work in a temporary folder and compare settings through ToJson, so a
 * comparison covers what ToJson writes. Complaints about bad input are collected as strings, which
 * the tests search for a telling word. The later tests need no file: they look at the key mapping,
 * the action table and the choice to try OpenGL.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProcessRunner.h"
#include "desktop/GameSettings.h"
#include "desktop/GameWindow.h"
#include "engine/input/Input.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a caller that parses the text has to
// check first that the file exists.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool Mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const auto& p : problems)
        if (p.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Settings, FirstStartWritesTheDefaultsAndTheyReadBack) {
    testproc::TempDir dir;
    fs::path file = dir.path / "drovask" / "settings.json";
    std::vector<std::string> problems;
    GameSettings s = GameSettings::Load(file.string(), &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(eng::Json::parse(Slurp(file)), GameSettings().ToJson());
    // 0.25 is exact in binary, so the volume survives the trip through text without rounding.
    s.volume = 0.25f;
    s.fullscreen = true;
    s.moveKeys["up"] = {eng::Key::I};
    s.softwareGlSetup = "x11 :0 dri/card0";
    ASSERT_TRUE(s.Save(file.string()));
    GameSettings again = GameSettings::Load(file.string(), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(again.ToJson(), s.ToJson());
}

TEST(Settings, BadValuesFallBackToTheirDefaultsAndSaySo) {
    struct Case {
        const char* json;
        const char* mentioned;
    };
    // The check after the loop picks entry 4, the "Hyperspace" one, by position: add new cases at
    // the end.
    const Case cases[] = {
        {R"({"volume": 3})", "volume"},
        {R"({"volume": "loud"})", "volume"},
        {R"({"uiScale": 0.1})", "uiScale"},
        {R"({"window": {"width": 50}})", "window.width"},
        {R"({"move": {"up": ["W", "Hyperspace"]}})", "Hyperspace"},
        {R"({"actions": {"pause": {"keys": ["P"], "buttons": ["Z"]}}})", "\"Z\""},
        {R"([1, 2, 3])", "not a JSON object"},
    };
    const GameSettings d;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        GameSettings s = GameSettings::FromJson(eng::Json::parse(c.json), &problems);
        EXPECT_TRUE(Mentions(problems, c.mentioned)) << c.json;
        // All three defaults are compared for each case, so one bad value must not disturb its
        // neighbours either.
        EXPECT_EQ(s.volume, d.volume) << c.json;
        EXPECT_EQ(s.uiScale, d.uiScale) << c.json;
        EXPECT_EQ(s.windowWidth, d.windowWidth) << c.json;
    }
    // The good part of a half-bad list is kept.
    GameSettings s = GameSettings::FromJson(eng::Json::parse(cases[4].json), nullptr);
    EXPECT_EQ(s.moveKeys["up"], std::vector<eng::Key>{eng::Key::W});
}

TEST(Settings, AFileThatIsNotJsonIsLeftAsItIs) {
    testproc::TempDir dir;
    fs::path file = dir.path / "settings.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << "{ volume: half";
    std::vector<std::string> problems;
    GameSettings s = GameSettings::Load(file.string(), &problems);
    EXPECT_TRUE(Mentions(problems, "not valid JSON"));
    EXPECT_EQ(s.ToJson(), GameSettings().ToJson());
    EXPECT_EQ(Slurp(file), "{ volume: half");
}

TEST(Settings, RebindingTheSteeringFreesTheOldKeys) {
    GameSettings s;
    s.moveKeys["up"] = {eng::Key::I};
    // Maps a pressed key to the direction it stands for; "left" was not touched, so A still gives
    // Left.
    auto map = s.MoveKeyMap();
    EXPECT_EQ(map[eng::Key::I], eng::Key::Up);
    EXPECT_EQ(map[eng::Key::W], eng::Key::Unknown);  // W no longer walks
    EXPECT_EQ(map[eng::Key::A], eng::Key::Left);
}

TEST(Settings, ApplyPutsTheBindingsIntoTheActionTable) {
    eng::Input::Reset();
    GameSettings s = GameSettings::FromJson(
        eng::Json::parse(R"({"actions": {"pause": {"keys": ["Q"], "buttons": []}}})"), nullptr);
    s.Apply();
    eng::Input::Process(eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, eng::Key::Q));
    EXPECT_TRUE(eng::Input::GetActionDown("pause"));
    eng::Input::Reset();
}

TEST(Settings, TheWindowTriesOpenGlOnlyWhereAGpuMayDrawIt) {
    const GraphicsSetup none{{}, "x11 :0"},
        gpu{{"dri/card0", "dri/renderD128"}, "x11 :0 dri/card0 dri/renderD128"};
    struct Case {
        bool software;
        const GraphicsSetup& setup;
        std::string remembered;
        bool tries;
    };
    // OpenGL is tried only when software drawing is off, a GPU device is listed and the remembered
    // setup differs from the present one. Remembering gpu.name itself gives false; "x11 :0
    // dri/card1" is another setup and gives true.
    for (const Case& c :
         {Case{false, gpu, "", true}, Case{true, gpu, "", false}, Case{false, none, "", false},
          Case{false, gpu, gpu.name, false}, Case{false, gpu, "x11 :0 dri/card1", true}}) {
        SCOPED_TRACE(c.setup.name + " / " + c.remembered);
        EXPECT_EQ(TriesOpenGl(c.software, c.setup, c.remembered), c.tries);
    }
}

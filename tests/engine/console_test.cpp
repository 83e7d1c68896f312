// Console protocol and registration: one line per command, JSON results, errors that never end it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/console/Console.h"

using namespace eng;

namespace {

// Declared ahead because Gadget and Boss point at each other.
struct Boss;
// An object the console reaches through @bag/n or through a link. owner closes a loop back to
// Boss, which lets a path go round through both classes.
struct Gadget {
    int level = 1;
    Boss* owner = nullptr;
    float power = 1.12f;
    std::string name = "rifle";
    int Boost(int by) { return level += by; }
};
// Found by the JSON library through argument-dependent lookup. owner is left out, so printing a
// bag never follows the pointer back into Boss.
void to_json(Json& j, const Gadget& g) {
    j = Json{{"level", g.level}, {"power", g.power}, {"name", g.name}};
}

// Static members registered by address, so the console works on the variables themselves. They
// outlive each test, which is why SetUp restores count and bag.
struct Demo {
    static inline int count = 3;
    static inline float ratio = 0.1f;
    static inline std::vector<std::shared_ptr<Gadget>> bag;
    static float Half(float v) { return v / 2; }
    // Shows that a list result prints as an array: 5 and 0.3 give [2.5,0.3].
    static std::vector<float> Pair(int a, float b) { return {a * 0.5f, b}; }
    static void Reset() { count = 0; }
    static int Level(const Gadget& g) { return g.level; }
    // Takes the shared pointer itself, so the word null is a legal argument here and yields -1.
    static int Held(const std::shared_ptr<Gadget>& g) { return g ? g->level : -1; }
};

// Never registered with the console, so a link to it can be held but not followed.
struct Stranger {};
// Reached as a singleton and also through links. It holds one raw and one shared pointer, so both
// kinds of link are covered.
struct Boss {
    bool levelFinished = false;
    int wave = 2;
    int Next() { return ++wave; }
    Gadget* gadget = nullptr;
    std::shared_ptr<Boss> rival;
    Stranger* stranger = nullptr;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Demo::count = 3;
        // Fresh gadgets for each test; the second has level 7, so a result tells which of the two
        // was reached.
        Demo::bag = {std::make_shared<Gadget>(), std::make_shared<Gadget>()};
        Demo::bag[1]->level = 7;
        c.Static("Demo")
            .Field("count", &Demo::count)
            .Field("ratio", &Demo::ratio)
            .ReadOnly("bag", [] { return Demo::bag; })
            .Op("Half", &Demo::Half)
            .Op("Pair", &Demo::Pair)
            .Op("Reset", &Demo::Reset)
            .Op("Level", &Demo::Level)
            .Op("Held", &Demo::Held)
            .Op("Greet", [](const std::string& who) { return "hi " + who; });
        // Turns @bag/n into an object. An index outside the bag yields null, which the console
        // reports as an error.
        c.Reference<Gadget>("bag", [](int i) {
            return i >= 0 && i < static_cast<int>(Demo::bag.size()) ? Demo::bag[i] : nullptr;
        });
        // Built from member pointers, so every use needs an object: a reference as the first
        // argument, or a link that leads to one.
        c.Static("Gadget").Field("level", &Gadget::level).Op("Boost", &Gadget::Boost);
        // The instance is asked for through a lambda, so a test may drop boss and the console sees
        // null instead of an old pointer.
        c.Singleton<Boss>("Boss", [this] { return boss.get(); })
            .Field("levelFinished", &Boss::levelFinished)
            .Field("wave", &Boss::wave)
            .Op("Next", &Boss::Next)
            .Link("gadget", &Boss::gadget)
            .Link("rival", &Boss::rival)
            .Link("stranger", &Boss::stranger)
            .ReadOnly("waveSeen", [this] { return boss->wave; })
            .Op("Skip", [this] { return boss->wave += 2; });
        // Naming Gadget again adds to the class registered above; level and Boost stay available.
        c.Static("Gadget").Link("owner", &Gadget::owner);
        // Returns its arguments as they were split: braces and brackets hold together as one
        // argument and are not parsed.
        c.AddCommand("echo", [](const std::vector<std::string>& a) { return Json(a); });
    }
    // Lines that print nothing become a marker, so they cannot be mistaken for a real result.
    std::string Run(const std::string& line) { return c.Execute(line).value_or("<none>"); }
    Console c;
    std::unique_ptr<Boss> boss = std::make_unique<Boss>();
};

TEST_F(ConsoleTest, ReadsWritesAndCalls) {
    // The lines run in order on shared state. Demo.bag is printed before Boost raises the first
    // gadget from 1 to 5, and Boss.Next turns the initial wave 2 into 3.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Demo.count", "3"},
        {"Demo.count = 12", "12"},
        {"Demo.count", "12"},
        {"Demo.ratio", "0.1"},
        {"Demo.Half 2.24", "1.12"},
        {"Demo.Pair 5 0.3", "[2.5,0.3]"},
        {"Demo.Reset", "null"},
        {"Demo.count", "0"},
        {"Demo.Greet world", "\"hi world\""},
        {"Demo.Greet \"two words\"", "\"hi two words\""},
        {"Demo.bag",
         "[{\"level\":1,\"power\":1.12,\"name\":\"rifle\"},{\"level\":7,\"power\":1.12,\"name\":\"rifle\"}]"},
        {"Demo.Level @bag/1", "7"},
        {"Demo.Held @bag/1", "7"},
        {"Demo.Held null", "-1"},
        {"Gadget.level @bag/1", "7"},
        {"Gadget.Boost @bag/0 4", "5"},
        {"Gadget.level @bag/0 = 9", "9"},
        {"Boss.levelFinished", "false"},
        {"Boss.Instance.levelFinished = true", "true"},
        {"Boss.Next", "3"},
        {"echo a [1, 2] {\"k\": \"v w\"}", "[\"a\",\"[1, 2]\",\"{\\\"k\\\": \\\"v w\\\"}\"]"},
    };
    for (const auto& k : cases) EXPECT_EQ(Run(k.in), k.out) << k.in;
}

TEST_F(ConsoleTest, FailuresAreOneErrorLineAndChangeNothing) {
    // Each line fails at a different stage: finding the name, resolving the reference, splitting
    // the line, or converting and counting the arguments.
    const char* bad[] = {
        "Demo.count = \"x\"",   // wrong type
        "Demo.count = 1.5",     // not a whole number
        "Demo.Half",            // missing argument
        "Demo.Half 1 2",        // too many
        "Demo.nothing",         // unknown member
        "Nobody.count",         // unknown class
        "frobnicate",           // unknown command
        "Demo.Level @bag/9",    // no such object
        "Demo.Level @other/0",  // unknown reference kind
        "Demo.Level @bag/x",    // bad index
        "Demo.Greet \"open",    // unterminated
        "Demo.bag = []",        // read-only
    };
    for (const char* line : bad) {
        std::string out = Run(line);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << line << " -> " << out;
        EXPECT_EQ(out.find('\n'), std::string::npos);
    }
    // Still the value from SetUp, so neither rejected assignment to count left a trace.
    EXPECT_EQ(Run("Demo.count"), "3");
    // With no instance behind it, a singleton's member must give an error line, not a null
    // dereference.
    boss.reset();
    EXPECT_EQ(Run("Boss.levelFinished").rfind("error: ", 0), 0u);
}

TEST_F(ConsoleTest, AnUnknownMemberIsNamedAsTyped) {
    EXPECT_EQ(Run("Boss.Instance.nothing"), "error: unknown member: Boss.Instance.nothing");
    // A path through a field: the error says how far the console reaches and where the member is.
    EXPECT_EQ(Run("Demo.Instance.gadget.level = 1"),
              "error: unknown member: Demo.Instance.gadget.level (members of members are not reached; use "
              "Gadget.level)");
    EXPECT_EQ(Run("Demo.gadget.colour"),
              "error: unknown member: Demo.gadget.colour (members of members are not reached)");
}

// A path through links acts on the object each link holds, not on the class's own instance, and says
// where it stops.
TEST_F(ConsoleTest, LinksReachTheMembersOfTheObjectsTheyHold) {
    // Static only so that its address stays valid; nothing is read from it.
    static Stranger nobody;
    // boss links to the second gadget, and the first gadget's owner links back to boss. The rival
    // has no gadget and the second gadget no owner, which supplies the two null links.
    boss->gadget = Demo::bag[1].get();
    boss->rival = std::make_shared<Boss>();
    boss->rival->wave = 10;
    boss->stranger = &nobody;
    Demo::bag[0]->owner = boss.get();
    // Order matters again: the linked gadget goes 7, 4, then 6 after Boost 2, and the rival's wave
    // goes 10, 11, 12 while Boss.wave stays 2.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Boss.gadget.level", "7"},
        {"Boss.Instance.gadget.level = 4", "4"},
        {"Gadget.level @bag/1", "4"},
        {"Boss.gadget.Boost 2", "6"},
        {"Boss.rival.wave", "10"},
        {"Boss.rival.wave = 11", "11"},
        {"Boss.rival.Next", "12"},
        {"Boss.wave", "2"},
        {"Gadget.owner.wave @bag/0", "2"},
        {"Gadget.owner.gadget.level @bag/0", "6"},
        {"Boss.rival.gadget.level", "error: Boss.rival.gadget is null"},
        {"Gadget.owner.wave @bag/1", "error: Gadget.owner is null"},
        {"Boss.gadget.colour", "error: unknown member: Boss.gadget.colour"},
        {"Boss.gadget.level.x",
         "error: unknown member: Boss.gadget.level.x (Boss.gadget holds no link level)"},
        {"Boss.stranger.x",
         "error: unknown member: Boss.stranger.x (the console knows no class of Boss.stranger)"},
        {"Boss.gadget.Boost = 3", "error: Boss.gadget.Boost is an operation"},
        {"Boss.gadget.Boost x", "error: expected a number, got \"x\""},
        {"Boss.gadget.level = 1.5", "error: expected a whole number, got 1.5"},
        // Getters and lambdas of the class know only its own instance, not the rival.
        {"Boss.rival.waveSeen",
         "error: Boss.rival.waveSeen: waveSeen is reached through Boss itself, not a link"},
        {"Boss.rival.Skip", "error: Boss.rival.Skip: Skip is reached through Boss itself, not a link"},
    };
    for (const auto& k : cases) EXPECT_EQ(Run(k.in), k.out) << k.in;
    // Read directly from the object: the writes went through the link to the gadget itself, and
    // the refused Boost and 1.5 changed nothing.
    EXPECT_EQ(Demo::bag[1]->level, 6);
    // From here the first gadget's owner points at a destroyed Boss, so no line after this may go
    // through it.
    boss.reset();
    EXPECT_EQ(Run("Boss.gadget.level"), "error: Boss.Instance is null");
}

// An empty optional, not an empty string, tells the caller that there is nothing to print.
TEST_F(ConsoleTest, BlankLinesAndCommentsPrintNothing) {
    EXPECT_FALSE(c.Execute("").has_value());
    EXPECT_FALSE(c.Execute("   ").has_value());
    EXPECT_FALSE(c.Execute("# note").has_value());
}

// Floats must be printed at float precision. Widened to double, 1.12f would come out as
// 1.1200000476837158.
TEST(ConsoleJson, FloatsPrintShortestAndRoundTrip) {
    struct Case {
        float f;
        const char* text;
    } cases[] = {{1.12f, "1.12"},   {0.1f, "0.1"},   {205.0f, "205.0"},
                 {937.5f, "937.5"}, {3.48f, "3.48"}, {1e-05f, "1e-05"}};
    for (const auto& k : cases) {
        Json j = k.f;
        EXPECT_EQ(j.dump(), k.text);
        // Compared exactly: the shortest text is only good enough if it reads back as the very
        // same float.
        EXPECT_EQ(Json::parse(j.dump()).get<float>(), k.f);
    }
}

}  // namespace

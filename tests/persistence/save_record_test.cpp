// The save record's stored format: key order, JSON types, encodings, and clear refusals of bad records.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "persistence/SaveData.h"

namespace {

// Fixture paths start from the DROVASK_SOURCE_DIR macro, so finding them does not depend on the
// directory the test is run from. The prefix ends in a slash, and callers append just a file name.
const std::string kFixtures = std::string(DROVASK_SOURCE_DIR) + "/tests/persistence/fixtures/";

// Opens in binary so the bytes arrive unchanged, then drops trailing line ends: "abc\r\n" becomes
// "abc". That matters because Decode refuses Base64 holding a line break. A file that cannot be
// opened gives an empty string instead of an error, which then shows up as "the record is empty"
// from Decode.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The valid record that the other tests edit. JsonHasTheStoredKeysTypesAndOrder spells out its
// complete JSON, so a value changed here has to change there too.
SaveData SampleRecord() {
    SaveData d;
    d.saveDate = "3/7/2026 4:05:09 PM";
    d.gold = 500;
    d.crystals = 100;
    d.premiumEndTime = "1/1/0001 12:00:00 AM";
    d.purchasedHeroesIds = {0};
    SavedInventoryItem parts;
    parts.itemDbId = 28;
    parts.grade = "gray";
    parts.stack = 30;
    d.items.push_back(parts);
    // These fields must hold a real date and time: the table of bad records shows an empty one
    // being refused. Going through pointers gives all six the same value in one place.
    for (std::string* t : {&d.shopFreeDailyChestLastOpened, &d.shopFreeDailyAdsChestLastOpened,
                           &d.battleFreeDailyAds5CrystalsOpened, &d.zombie100killedOpened,
                           &d.watch5AdsChestOpened, &d.daily5DaysChestOpened})
        *t = "1/1/0001 12:00:00 AM";
    return d;
}

TEST(SaveRecord, JsonHasTheStoredKeysTypesAndOrder) {
    // Compared as exact text, so key order, the absence of spaces and 0.0 versus 0 all count. The
    // key spellings are part of the format, odd ones included. Note that an item's isNew is the
    // text "false", while isTutorialFinished is a real JSON boolean.
    const std::string expected =
        R"({"saveDate":"3/7/2026 4:05:09 PM","gold":500,"crystals":100,"healKits":0,"interstitialWatched":0,)"
        R"("rewardedWatched":0,"isTutorialFinished":false,"premiumEndTime":"1/1/0001 12:00:00 AM","maxChapter":0,)"
        R"("choosedHeroId":0,"purchasedHeroesIds":[0],"items":[{"itemDbId":28,"itemLvl":1,"grade":"gray",)"
        R"("power":0.0,"health":0,"crit":0.0,"critDmg":0.0,"dodge":0.0,"accuracy":0.0,"armor":0.0,"aoeResist":0.0,)"
        R"("penetration":0.0,"isNew":"false","stack":30,"equippedSlot":""}],"crafts":[],"skills":[],)"
        R"("shopFreeDailyChestLastOpened":"1/1/0001 12:00:00 AM","shopFreeDailyAdsChestLastOpened":"1/1/0001 12:00:00 AM",)"
        R"("battleFreeDailyAds5CrystalsOpened":"1/1/0001 12:00:00 AM","zombie100killedOpened":"1/1/0001 12:00:00 AM",)"
        R"("zombiesKilled":0,"watch5AdsChestOpened":"1/1/0001 12:00:00 AM","watch5AdsAdsWatched":0,)"
        R"("daily5DaysChestOpened":"1/1/0001 12:00:00 AM","daily5DaysChestLasNumChestOpened":0,)"
        R"("personalizedAdsAccepted":false})";
    SaveData d = SampleRecord();
    EXPECT_EQ(d.ToJsonText(), expected);
    EXPECT_EQ(d.Encode(), eng::Base64::Encode(expected));
}

TEST(SaveRecord, FloatsAndTextKeepTheirForm) {
    SaveData d = SampleRecord();
    SavedInventoryItem& it = d.items[0];
    // Each value tests one spelling rule: a whole number keeps a ".0" (205 becomes 205.0), 1.1f
    // and 0.3f come out with the few digits that identify the float and not its longer double
    // expansion, and 1e-5f switches to the exponent form 1e-05.
    it.power = 205;
    it.crit = 1.1f;
    it.critDmg = 0.3f;
    it.dodge = 1e-5f;
    it.equippedSlot = "gun";
    it.isNew = "true";
    // The vector may move its elements when it grows, which would leave "it" dangling, so the next
    // line reaches the copy through d.items[1].
    d.items.push_back(it);
    d.items[1].grade = "zöld";  // UTF-8 text stays UTF-8 through Base64
    std::string json = d.ToJsonText();
    EXPECT_NE(json.find(R"("power":205.0,"health":0,"crit":1.1,"critDmg":0.3,"dodge":1e-05,)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("isNew":"true","stack":30,"equippedSlot":"gun")"), std::string::npos) << json;
    EXPECT_EQ(*eng::Base64::Decode(d.Encode()), json);
}

TEST(SaveRecord, TextIsTheRecordsJson) {
    // The stored text is written straight from the record: the same JSON as ToJson(), each float in its
    // shortest round-trip form (the library's own dump sometimes spells one with 17 digits).
    SaveData d = SampleRecord();
    // One entry for each kind of text the writer must handle: empty, plain, quotes and
    // backslashes, the short escapes, control characters without a short escape, and multi-byte
    // characters.
    const char* texts[] = {"",
                           "plain",
                           "quote \" and \\ slash /",
                           "tab\tline\nfeed\r\b\f",
                           "\x01\x1f\x7f",
                           "zöld ✓ 🧟",
                           "\xef\xbf\xbd"};
    // A fixed seed gives the same records on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    // Item n takes text n % 7, so each text occurs at least 57 times. Its penetration is a whole
    // number below 4096 times 2 to the power n % 116; the largest, 4095 * 2^115, stays under 2^127
    // and so fits a float. Item 0 holds negative zero instead.
    for (int n = 0; n < 400; ++n) {
        const char* t = texts[n % std::size(texts)];
        SavedInventoryItem& it = d.items.emplace_back();
        it.grade = t;
        it.equippedSlot = t;
        for (float* f :
             {&it.power, &it.crit, &it.critDmg, &it.dodge, &it.accuracy, &it.armor, &it.aoeResist}) {
            // Random bits copied into a float reach tiny, huge and negative values that a range of
            // numbers would rarely hit. Some patterns are NaN or infinity, which the writer
            // refuses; those are replaced by a fraction between 0 and 999 / 7, about 142.7.
            std::uint32_t b = bits(rng);
            std::memcpy(f, &b, sizeof b);
            if (!std::isfinite(*f)) *f = static_cast<float>(b % 1000) / 7.f;
        }
        // Whole numbers of every size, where fixed and exponent notation meet.
        it.penetration = n == 0 ? -0.0f : std::ldexp(static_cast<float>(bits(rng) % 4096), n % 116);
        // The cast makes about half of these negative, so signs are covered as well as size.
        it.health = static_cast<int>(bits(rng));
    }
    // saveDate takes any UTF-8 text here and still decodes, unlike premiumEndTime, which must read
    // as a date and time.
    d.saveDate = texts[5];
    d.purchasedHeroesIds = {INT_MIN, -1, 0, INT_MAX};
    // Hand-picked values on both sides of the change of notation: 0.0001 stays fixed while 0.00001
    // becomes 1e-05, and 90282311680 stays fixed while 1e15 becomes 1e+15. The last one,
    // 3.4028235e38, is the largest finite float.
    SavedInventoryItem& fixed = d.items.emplace_back();
    fixed.power = 35;
    fixed.crit = 0.0001f;
    fixed.critDmg = -6.9023083e+19f;
    fixed.dodge = 90282311680.f;
    fixed.accuracy = 1e15f;
    fixed.armor = 1e16f;
    fixed.aoeResist = 1e-05f;
    fixed.penetration = 3.4028235e38f;
    const std::string text = d.ToJsonText();
    EXPECT_EQ(eng::Json::parse(text), d.ToJson());
    EXPECT_NE(
        text.find(R"("power":35.0,"health":0,"crit":0.0001,"critDmg":-6.9023083e+19,"dodge":90282311680.0,)"
                  R"("accuracy":1e+15,"armor":1e+16,"aoeResist":1e-05,)"
                  R"("penetration":3.4028235e+38,)"),
        std::string::npos);
    EXPECT_EQ(SaveData::Decode(d.Encode()), d);
}

// Each case breaks one field of a fresh sample record, so the path at the start of the message
// must name exactly that field. Refusing at write time keeps a record that could not be loaded
// from being stored.
TEST(SaveRecord, WriterRefusesWhatWouldNotReadBack) {
    const struct {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*edit)(SaveData&);
        const char* message;
    } cases[] = {
        {"NaN", [](SaveData& d) { d.items[0].armor = std::nanf(""); },
         "items[0].armor: is not a finite number"},
        {"infinity", [](SaveData& d) { d.items[0].power = -INFINITY; },
         "items[0].power: is not a finite number"},
        {"broken UTF-8", [](SaveData& d) { d.items[0].grade = "gr\xe9y"; },
         "items[0].grade: is not UTF-8 text"},
        {"surrogate", [](SaveData& d) { d.saveDate = "\xed\xa0\x80"; }, "saveDate: is not UTF-8 text"},
        {"bad date", [](SaveData& d) { d.premiumEndTime = "soon"; },
         "premiumEndTime: \"soon\" is not a date and time"},
    };
    for (const auto& c : cases) {
        SaveData d = SampleRecord();
        c.edit(d);
        try {
            // The next line runs only if Encode did not throw. An exception of another type is not
            // caught here and fails the test through the framework.
            d.Encode();
            ADD_FAILURE() << c.what << ": written";
        } catch (const SaveRecordError& e) {
            // The whole message must match, whereas the table of bad records further down compares
            // only its beginning.
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(SaveRecord, EncodeDecodeRoundTrip) {
    SaveData d = SampleRecord();
    // Values at the edges of their types: a negative amount, the largest 32-bit integer, the last
    // second of year 9999 and the largest float. 14.9 has no exact binary form, so it checks that
    // the shortest text still reads back as the same float.
    d.gold = -5;
    d.crystals = 2147483647;
    d.isTutorialFinished = true;
    d.personalizedAdsAccepted = true;
    d.premiumEndTime = "12/31/9999 11:59:59 PM";
    d.items[0].power = 3.4028235e38f;
    d.items[0].armor = 14.9f;
    // The values are given by position, so a field added to or moved within the craft type changes
    // where they land.
    d.crafts.push_back(
        {3, "weapon", "2/28/2026 11:59:59 PM", "3/1/2026 12:00:00 AM", 9, "orange", "true", -1});
    d.skills.push_back({5, 12});
    d.purchasedHeroesIds = {0, 4, 2};
    d.daily5DaysChestLasNumChestOpened = -1;
    // The check is only as wide as the record's ==, so a new field has to take part in that
    // comparison to be covered here.
    EXPECT_EQ(SaveData::Decode(d.Encode()), d);
}

// A mistake made the same way in Encode and Decode would cancel out in a round trip. Reading a
// record produced by other code brings it to light.
TEST(SaveRecord, HandWrittenRecordLoads) {
    // Built by fixtures/make_record.py with Python's own JSON and Base64, not with the game's code.
    SaveData d = SaveData::Decode(ReadFile(kFixtures + "hand_record.b64"));
    EXPECT_EQ(d.gold, 12345);
    EXPECT_EQ(d.crystals, 678);
    EXPECT_EQ(d.healKits, 3);
    EXPECT_TRUE(d.isTutorialFinished);
    EXPECT_EQ(d.premiumEndTime, "12/31/2026 11:59:59 PM");
    EXPECT_EQ(d.maxChapter, 215);
    EXPECT_EQ(d.purchasedHeroesIds, (std::vector<int>{0, 1}));
    // ASSERT stops the test here if the count is wrong, before the lines below index into the
    // list.
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].stack, 42);
    EXPECT_EQ(d.items[1].power, 205.f);
    // Exact comparison is intended: 3.4 read from the text must narrow to the same float as the
    // literal 3.4f.
    EXPECT_EQ(d.items[1].crit, 3.4f);
    EXPECT_EQ(d.items[1].equippedSlot, "gun");
    EXPECT_EQ(d.items[2].penetration, 0.3f);
    ASSERT_EQ(d.crafts.size(), 1u);
    EXPECT_EQ(d.crafts[0].endTime, "3/7/2026 5:00:00 PM");
    EXPECT_EQ(d.crafts[0].adsSpeedUpUsed, "true");
    EXPECT_EQ(d.skills, (std::vector<SavedSkillItem>{{2, 5}}));
    EXPECT_EQ(d.zombiesKilled, 64);
    EXPECT_EQ(d.daily5DaysChestLasNumChestOpened, 2);
}

// Keeps the script and the stored fixture in step: a change to one without the other fails here.
TEST(SaveRecord, FixtureScriptStillWritesTheFixture) {
    FILE* p = popen(("python3 " + kFixtures + "make_record.py 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output has to be read to its end before pclose, which waits for the command and returns
    // its status. Any non-zero status skips the test, such as the shell's 127 when python3 is not
    // found.
    if (pclose(p) != 0) GTEST_SKIP() << "python3 is not available";
    while (!out.empty() && out.back() == '\n') out.pop_back();
    EXPECT_EQ(out, ReadFile(kFixtures + "hand_record.b64"));
}

// A valid record's JSON with one key replaced by raw JSON text.
std::string WithValue(const std::string& key, const std::string& raw) {
    // Starting from a valid record means the replaced key is the only thing to refuse. The raw
    // text is parsed as JSON, so "500" with its quotes gives text and 1.5 gives a number.
    // SaveData's typed fields could not hold such values, hence the edit on the JSON.
    eng::Json j = SampleRecord().ToJson();
    j[key] = eng::Json::parse(raw);
    return eng::Base64::Encode(j.dump());
}

// The same for a key of the first item, whose errors are reported under the path items[0].
std::string WithItemValue(const std::string& key, const std::string& raw) {
    eng::Json j = SampleRecord().ToJson();
    j["items"][0][key] = eng::Json::parse(raw);
    return eng::Base64::Encode(j.dump());
}

TEST(SaveRecord, BadRecordsAreRefusedWithTheirReason) {
    eng::Json missing = SampleRecord().ToJson();
    missing.erase("crystals");
    // The numbers sit just past a limit: -2147483649 is one below the smallest 32-bit integer,
    // 18446744073709551615 fits only an unsigned 64-bit one, and 1e39 fits a double but not a
    // float. The oversized record consists of 'A', a valid Base64 character, so its length is what
    // gets it refused.
    const struct {
        const char* what;
        std::string stored;
        const char* message;
    } cases[] = {
        {"empty variable", "", "the record is empty"},
        {"not Base64", "not base64!", "the record is not Base64 text"},
        {"Base64 with a line break", SampleRecord().Encode().insert(8, "\n"),
         "the record is not Base64 text"},
        {"Base64 of bad JSON", eng::Base64::Encode("{\"gold\":5,"), "the record is not valid JSON: "},
        {"Base64 of bad UTF-8", eng::Base64::Encode("{\"saveDate\":\"\xff\"}"),
         "the record is not valid JSON: "},
        {"not an object", eng::Base64::Encode("[1,2]"), "the record is not a JSON object but a list"},
        {"text for a number", WithValue("gold", R"("500")"),
         "gold: expected a whole number, got text \"500\""},
        {"fraction for a whole number", WithValue("crystals", "1.5"),
         "crystals: expected a whole number, got 1.5"},
        {"huge value", WithValue("gold", "99999999999"), "gold: 99999999999 is out of range"},
        {"huge negative value", WithValue("healKits", "-2147483649"),
         "healKits: -2147483649 is out of range"},
        {"huge unsigned value", WithValue("maxChapter", "18446744073709551615"),
         "maxChapter: 18446744073709551615 is out of range"},
        {"huge float", WithItemValue("power", "1e39"), "items[0].power: 1e+39 is out of range"},
        {"text flag for a boolean", WithValue("isTutorialFinished", R"("true")"),
         "isTutorialFinished: expected true or false, got text \"true\""},
        {"boolean for an item flag", WithItemValue("isNew", "false"),
         "items[0].isNew: expected text, got false"},
        {"bad date", WithValue("premiumEndTime", R"("31/12/2026 10:00:00 PM")"),
         "premiumEndTime: \"31/12/2026 10:00:00 PM\" is not a date and time"},
        {"24-hour date", WithValue("daily5DaysChestOpened", R"("3/7/2026 16:05:09")"),
         "daily5DaysChestOpened: \"3/7/2026 16:05:09\" is not a date and time"},
        {"empty date", WithValue("zombie100killedOpened", R"("")"),
         "zombie100killedOpened: \"\" is not a date"},
        {"list of text", WithValue("purchasedHeroesIds", R"([0,"1"])"),
         "purchasedHeroesIds[1]: expected a whole number, got text \"1\""},
        {"item not an object", WithValue("items", "[5]"), "items[0]: expected an object, got 5"},
        {"null list", WithValue("crafts", "null"), "crafts: expected a list, got null"},
        {"missing key", eng::Base64::Encode(missing.dump()), "crystals: missing"},
        {"too large", std::string(SaveData::kMaxStoredBytes + 4, 'A'), "the record is too large"},
    };
    for (const auto& c : cases) {
        try {
            SaveData::Decode(c.stored);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const SaveRecordError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test. It
            // leaves the JSON library's own words after "not valid JSON: " free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST(SaveRecord, UnknownKeysAreIgnoredAndOrderDoesNotMatter) {
    eng::Json j = SampleRecord().ToJson();
    eng::Json reordered = eng::Json::object();
    reordered["someFutureField"] = {1, 2, 3};
    // Walking the keys from last to first inserts them in reverse, after the unknown key. The
    // result must still equal the untouched sample, so the extra key leaves no trace.
    for (auto it = j.rbegin(); it != j.rend(); ++it) reordered[std::string(it.key())] = it.value();
    EXPECT_EQ(SaveData::FromJson(reordered), SampleRecord());
}

}  // namespace

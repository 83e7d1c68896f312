// Tamper-evident preferences: values come back, edited or moved entries read as absent.
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempStore.h"
#include "persistence/PlayerPrefsSafe.h"

namespace {

// Checks the preference wrapper from outside, by writing through it and then reading or changing
// the entries it leaves in the store. A key becomes two entries, one for the value and one for a
// check, both named by a hash. Several tests damage one of the two and expect the key to read as
// absent, with the caller's default returned and HasKey false. TempStore is created first in each
// test, since the wrapper's calls work on the store it opens.
std::vector<std::string> EntryNames(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(st) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

std::string ValueEntry(const std::string& key) {
    return PlayerPrefsSafe::StringHash(key);
}
// The underscore is added before hashing, so the two entry names of a key show no likeness.
std::string CheckEntry(const std::string& key) {
    return PlayerPrefsSafe::StringHash("_" + key);
}

TEST(PlayerPrefsSafe, ValuesComeBackUnchanged) {
    TempStore store;
    // 7 is both a stored value and the default, so there only HasKey tells a found value from a
    // fallback.
    for (int v : {0, 1, -5, 7, 123456, INT_MAX, INT_MIN}) {
        PlayerPrefsSafe::SetInt("k", v);
        EXPECT_EQ(PlayerPrefsSafe::GetInt("k", 7), v);
        EXPECT_TRUE(PlayerPrefsSafe::HasKey("k"));
    }
    // Reopens the store, so the last value of the loop has to come from the file.
    store.Open();
    EXPECT_EQ(PlayerPrefsSafe::GetInt("k", 7), INT_MIN);
    EXPECT_EQ(PlayerPrefsSafe::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefsSafe::GetInt("absent", 7), 7);
}

TEST(PlayerPrefsSafe, DeletedKeyReadsAsDefault) {
    TempStore store;
    PlayerPrefsSafe::SetInt("k", 3);
    PlayerPrefsSafe::DeleteKey("k");
    EXPECT_EQ(PlayerPrefsSafe::GetInt("k", 7), 7);
    EXPECT_FALSE(PlayerPrefsSafe::HasKey("k"));
    EXPECT_FALSE(store->HasKey(ValueEntry("k")));
    EXPECT_FALSE(store->HasKey(CheckEntry("k")));
}

TEST(PlayerPrefsSafe, EditedValueEntryReadsAsAbsent) {
    TempStore store;
    for (int value : {0, 1, -5, 1000}) {
        PlayerPrefsSafe::SetInt("k", value);
        // Each edit below starts from this number, not from the previous edit, so the deltas do
        // not add up.
        int stored = store->GetInt(ValueEntry("k"));
        // Small steps, large ones, and the complement (every bit flipped).
        for (long long delta :
             {1LL, -1LL, 2LL, 256LL, 65536LL, 1LL << 31, static_cast<long long>(~stored) - stored}) {
            // The sum is made in unsigned arithmetic, where overflow wraps instead of being
            // undefined. With a stored 5 the complement's delta is -6 - 5 = -11, and 5 - 11 gives
            // -6, which is ~5.
            store->SetInt(ValueEntry("k"),
                          static_cast<int>(static_cast<unsigned>(stored) + static_cast<unsigned>(delta)));
            EXPECT_EQ(PlayerPrefsSafe::GetInt("k", 7), 7) << "value " << value << " delta " << delta;
            EXPECT_FALSE(PlayerPrefsSafe::HasKey("k"));
        }
    }
}

TEST(PlayerPrefsSafe, BrokenCheckEntryReadsAsAbsent) {
    TempStore store;
    struct Case {
        const char* what;
        void (*edit)(eng::Storage&);
    };
    // The text cases keep the same digits and change only the entry's type, which must be enough
    // to reject it.
    const Case cases[] = {
        {"edited check", [](eng::Storage& s) { s.SetInt(CheckEntry("k"), s.GetInt(CheckEntry("k")) + 1); }},
        {"missing check", [](eng::Storage& s) { s.DeleteKey(CheckEntry("k")); }},
        {"check as text",
         [](eng::Storage& s) { s.SetString(CheckEntry("k"), std::to_string(s.GetInt(CheckEntry("k")))); }},
        {"value as text",
         [](eng::Storage& s) { s.SetString(ValueEntry("k"), std::to_string(s.GetInt(ValueEntry("k")))); }},
    };
    for (const Case& c : cases) {
        // Writes both entries anew, so a case does not inherit the damage of the one before.
        PlayerPrefsSafe::SetInt("k", 42);
        c.edit(*store.store);
        EXPECT_EQ(PlayerPrefsSafe::GetInt("k", 7), 7) << c.what;
        EXPECT_FALSE(PlayerPrefsSafe::HasKey("k")) << c.what;
    }
}

TEST(PlayerPrefsSafe, ValueCopiedFromAnotherKeyReadsAsAbsent) {
    TempStore store;
    PlayerPrefsSafe::SetInt("result_gdpr", 1);
    PlayerPrefsSafe::SetInt("not_finished_campaign_lives_left", 0);
    // The copied entry is valid under its own key, but the check beside it was written for another
    // key and value. The default 9 differs from both the old 0 and the copied 1, so neither can
    // pass for it.
    store->SetInt(ValueEntry("not_finished_campaign_lives_left"), store->GetInt(ValueEntry("result_gdpr")));
    EXPECT_FALSE(PlayerPrefsSafe::HasKey("not_finished_campaign_lives_left"));
    EXPECT_EQ(PlayerPrefsSafe::GetInt("not_finished_campaign_lives_left", 9), 9);
    EXPECT_EQ(PlayerPrefsSafe::GetInt("result_gdpr"), 1);
}

TEST(PlayerPrefsSafe, EntryNamesHideTheKeys) {
    TempStore store;
    const std::vector<std::string> keys{"result_gdpr",
                                        "result_gdpr_sdk",
                                        "not_finished_campaign_chapter_level",
                                        "not_finished_campaign_level_level",
                                        "not_finished_campaign_lives_left",
                                        "not_finished_campaign_hp",
                                        "freeCraftTry"};
    for (const auto& k : keys) PlayerPrefsSafe::SetInt(k, 1);
    std::vector<std::string> names = EntryNames(store.path);
    // Seven keys give 14 rows, a value and a check for each.
    EXPECT_EQ(names.size(), 2 * keys.size());
    for (const auto& n : names) {
        // 64 hex digits are the 32 bytes of a SHA-256 hash.
        EXPECT_EQ(n.size(), 64u);
        EXPECT_EQ(n.find_first_not_of("0123456789ABCDEF"), std::string::npos) << n;
        for (const auto& k : keys) EXPECT_EQ(n.find(k), std::string::npos) << n;
    }
}

TEST(PlayerPrefsSafe, HashesAreFixed) {
    // Entries written by earlier launches depend on these exact values.
    EXPECT_EQ(PlayerPrefsSafe::StringHash("abc"),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(PlayerPrefsSafe::StringHash("result_gdpr"),
              "EDD3C3AC9D2696031CBF5B70D8DC81F46028F9C05461AFD22AB970049EDC6D1D");
    const std::pair<int, int> cases[] = {{0, 0},
                                         {1, 824515495},
                                         {-1, 539527247},
                                         {-5, -1041353373},
                                         {INT_MAX, -1102529826},
                                         {INT_MIN, 1029333365}};
    for (auto [in, out] : cases) EXPECT_EQ(PlayerPrefsSafe::IntHash(in), out) << in;
}

}  // namespace

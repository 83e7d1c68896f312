// The start scene: new player, saved progress, stored consent, and what happens to a record that cannot
// be read (kept aside, never half-applied, with the choices to retry, restore or start over).
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "persistence/PersistenceScenes.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/UrlOpener.h"

namespace {

// Runs the real start scene against a store of the test's choosing and records where start-up
// leads. The constructor puts recording hooks into InitScript's static members, and the tests then
// prepare the store, call Start() and compare the scene name, the hooks' records and the player
// model. Because the hooks and policies are static, they outlast a test and have to be set and
// cleared around each one. Unreadable builds on this with a damaged record already in place.
class Startup : public ModelTest {
protected:
    Startup() {
        engine.RegisterScene(kStartSceneName, BuildStartScene);
        // These scenes are registered empty, so reaching one shows only in the active scene's name
        // and nothing of the real menu or level runs.
        for (const char* name : {"MainMenu", "c1_1"}) engine.RegisterScene(name, [](eng::Scene&) {});
        InitScript::unreadablePolicy = InitScript::UnreadablePolicy::Ask;
        // The exit code and reason are static too, so what an earlier headless test left there is
        // cleared before each test.
        InitScript::exitCode = 0;
        InitScript::exitReason.clear();
        // The hooks capture this fixture, so the destructor must remove them before the object is
        // gone.
        InitScript::initAdMediation = [this](bool consent) { consents.push_back(consent); };
        // Besides noting the request as text, such as "0 normal", the hook loads the level itself.
        // Without that, Start() would wait out its time limit in the start scene.
        InitScript::playCampaign = [this](int chapter, const std::string& difficulty) {
            campaigns.push_back(std::to_string(chapter) + " " + difficulty);
            eng::Engine::Get().LoadScene("c1_1");
        };
        InitScript::scheduleDailyNotifications = [this] { ++notificationsScheduled; };
    }
    ~Startup() override {
        InitScript::initAdMediation = nullptr;
        InitScript::playCampaign = nullptr;
        InitScript::scheduleDailyNotifications = nullptr;
        InitScript::unreadablePolicy = InitScript::UnreadablePolicy::Ask;
    }

    /// Loads the start scene and runs until start-up has moved on (or a second has passed).
    std::string Start() {
        engine.LoadSceneNow(kStartSceneName);
        // An unreadable record under the Ask policy keeps the start scene open, so that case uses
        // up the full second and returns the start scene's name.
        engine.RunUntil([&] { return engine.activeSceneName() != kStartSceneName || engine.quitRequested(); },
                        1.0);
        return engine.activeSceneName();
    }
    // Goes through the normal save path, so the text is what the game would store. It also has
    // side effects: the record lands in the current store, and the model is empty afterwards, so
    // whatever a test finds in the model later must have been loaded.
    static std::string StoredRecordWithGold(int gold) {
        MakeNewPlayer();
        PlayerStats::SetGold(gold);
        EXPECT_TRUE(PlayerProgress::SaveProgress(true));
        std::string stored = CloudSaveStore::Get();
        ResetModel();
        return stored;
    }
    eng::GameObject* Widget(const std::string& path) { return eng::UiSystem::Current()->FindWidget(path); }
    // False covers both a widget that does not exist and one that is hidden, directly or through a
    // parent.
    bool Visible(const std::string& path) {
        eng::GameObject* w = Widget(path);
        return w && w->activeInHierarchy();
    }
    // A failed ASSERT leaves only this function, not the calling test, which carries on with its
    // next line.
    void Tap(const std::string& path) {
        engine.Run(0.5);  // the popup's opening bounce ends before its buttons take taps
        eng::GameObject* w = Widget(path);
        ASSERT_NE(w, nullptr) << path;
        ASSERT_TRUE(w->GetComponent<eng::Button>()->Click()) << path << " did not take the tap";
    }

    std::vector<bool> consents;
    std::vector<std::string> campaigns;
    int notificationsScheduled = 0;
};

TEST_F(Startup, NewPlayerGoesStraightIntoTheFirstLevel) {
    // The null case, with nothing stored at all, has to come first, because the later passes write
    // the key and nothing here deletes it. The empty text and "no-save-data" must count as a new
    // player, not as an unreadable record.
    for (const char* stored : std::initializer_list<const char*>{nullptr, "", "no-save-data"}) {
        ResetModel();
        campaigns.clear();
        if (stored) store->CloudSet(CloudSaveStore::kKey, stored);
        EXPECT_EQ(Start(), "c1_1");
        EXPECT_EQ(campaigns, std::vector<std::string>{"0 normal"});
        ASSERT_EQ(PlayerStats::inventory.size(), 1u);
        EXPECT_EQ(PlayerStats::inventory[0]->Type(), "parts");
        EXPECT_EQ(PlayerStats::inventory[0]->grade, "gray");
        EXPECT_EQ(PlayerStats::inventory[0]->stack, 30);
        EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->id, 0);
        EXPECT_TRUE(PlayerStats::GetActiveCharacter()->purchased);
        // A new player has one skill entry for each skill plate in the database, all at level 0.
        EXPECT_EQ(PlayerStats::skillsList.size(), ItemDatabase::Instance->SkillPlates().size());
        for (const auto& s : PlayerStats::skillsList) EXPECT_EQ(s->currentLevel, 0);
        EXPECT_EQ(PlayerStats::GetCrystals(), Config::startCrystals);
        EXPECT_EQ(PlayerStats::GetGold(), 500);
    }
    // One for each of the three passes; the counter is not reset between them.
    EXPECT_EQ(notificationsScheduled, 3);
}

TEST_F(Startup, WithoutACampaignServiceTheFirstLevelIsSavedForAndLoaded) {
    // With no hook set, start-up has to load the first level by itself. The starting gold read
    // back from the store shows that the new player was saved as well.
    InitScript::playCampaign = nullptr;
    EXPECT_EQ(Start(), "c1_1");
    EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).gold, 500);
}

TEST_F(Startup, SavedProgressIsLoadedThenTheMainMenu) {
    // The helper has already emptied the model, so the 4321 gold checked below can only come from
    // the stored record.
    store->CloudSet(CloudSaveStore::kKey, StoredRecordWithGold(4321));
    EXPECT_EQ(Start(), "MainMenu");
    EXPECT_TRUE(campaigns.empty());
    EXPECT_EQ(PlayerStats::GetGold(), 4321);
    EXPECT_EQ(PlayerStats::inventory.size(), 1u);
}

// The extra crafting slot lives on the device, outside the record: a player who paid for one while two
// crafts ran can still start the third one after a restart.
TEST_F(Startup, ThePaidExtraCraftSlotIsReadBack) {
    MakeNewPlayer();
    // Parts and gold for the two crafts started below.
    PlayerStats::AddCraftPartsToInventory("gray", 100, false);
    PlayerStats::SetGold(100000);
    ASSERT_NE(PlayerStats::StartCraft("green", "armor", 0, false), nullptr);
    ASSERT_NE(PlayerStats::StartCraft("green", "armor", 1, false), nullptr);
    PlayerPrefsSafe::SetInt("freeCraftTry", 1);
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    ResetModel();
    // Makes sure the reset really cleared the value, so the 1 found after start-up was read from
    // the device.
    ASSERT_EQ(PlayerStats::freeCraftTry, 0);
    EXPECT_EQ(Start(), "MainMenu");
    EXPECT_EQ(PlayerStats::craftingList.size(), 2u);
    EXPECT_EQ(PlayerStats::freeCraftTry, 1);
    // Two crafts are running, so the one free slot is the paid extra.
    EXPECT_EQ(PlayerStats::GetAvailableStartCraftingSlots(), 1);
}

TEST_F(Startup, StoredConsentIsApplied) {
    // The second value counts only when the first is 1: {0, 1} reports nothing, while {1, -1}
    // reports a refusal because the answer itself is absent. An empty expected list means the ad
    // hook is not called at all.
    const struct {
        int gdpr, sdk;  // -1: absent
        std::vector<bool> expected;
    } cases[] = {
        {-1, -1, {}}, {-1, 1, {}}, {0, 1, {}}, {1, -1, {false}}, {1, 0, {false}}, {1, 1, {true}},
    };
    for (const auto& c : cases) {
        ResetModel();
        consents.clear();
        // Preferences written by the previous case would otherwise still be there, and "absent"
        // could not be tested.
        PlayerPrefsSafe::DeleteKey("result_gdpr");
        PlayerPrefsSafe::DeleteKey("result_gdpr_sdk");
        if (c.gdpr >= 0) PlayerPrefsSafe::SetInt("result_gdpr", c.gdpr);
        if (c.sdk >= 0) PlayerPrefsSafe::SetInt("result_gdpr_sdk", c.sdk);
        Start();
        EXPECT_EQ(consents, c.expected) << c.gdpr << " " << c.sdk;
    }
}

TEST_F(Startup, ConsentAnswersAreStoredAndLeaveTheStartScene) {
    for (bool yes : {true, false}) {
        ResetModel();
        consents.clear();
        // Only loads the scene and runs no frames, so start-up has not moved on yet and the popup
        // can be answered in place.
        engine.LoadSceneNow(kStartSceneName);
        InitScript* init = InitScript::Current();
        ASSERT_NE(init, nullptr);
        EXPECT_FALSE(init->consentPopup->activeSelf());  // start-up does not open it
        init->consentPopup->SetActive(true);
        init->consentPopupBlack->SetActive(true);
        yes ? init->onYesClick() : init->onNoClick();
        EXPECT_EQ(consents, std::vector<bool>{yes});
        // This key becomes 1 for either answer, as it marks that one was given; result_gdpr_sdk
        // holds which.
        EXPECT_EQ(PlayerPrefsSafe::GetInt("result_gdpr", -1), 1);
        EXPECT_EQ(PlayerPrefsSafe::GetInt("result_gdpr_sdk", -1), yes ? 1 : 0);
        EXPECT_FALSE(init->consentPopup->activeSelf());
        EXPECT_FALSE(init->consentPopupBlack->activeSelf());
        // The list is not cleared between the passes, so it holds one entry after yes and two
        // after no.
        EXPECT_EQ(campaigns.size(), yes ? 1u : 2u);  // no saved progress: the first level
    }
}

TEST_F(Startup, FailingNotificationsDoNotStopStartUp) {
    // The exception must be caught inside start-up; otherwise the player would never reach the
    // first level.
    InitScript::scheduleDailyNotifications = [] { throw std::runtime_error("no notification channel"); };
    EXPECT_EQ(Start(), "c1_1");
}

// ---- a record that cannot be read ----

class Unreadable : public Startup {
protected:
    // Leaves a damaged current record, a single backup with 777 gold, and that backup's text in
    // "good" for comparison.
    Unreadable() {
        good = StoredRecordWithGold(777);
        // An import of another record makes the good one the newest backup; then the record is damaged.
        CloudSaveStore::Store(StoredRecordWithGold(888), PlayerProgress::IsGood, true);
        // Written straight to the store, past the check that CloudSaveStore::Store is given.
        store->CloudSet(CloudSaveStore::kKey, kBad);
    }
    // The Base64 is valid but the JSON lacks its closing brace, so decoding gets as far as the
    // parser and fails there.
    static constexpr const char* kBad = "eyJnb2xkIjo1";  // {"gold":5
    std::string good;
};

TEST_F(Unreadable, TheGameShowsWhyAndChangesNothing) {
    EXPECT_EQ(Start(), kStartSceneName);
    EXPECT_TRUE(Visible("StartCanvas/RecoveryPopup"));
    EXPECT_TRUE(Visible("StartCanvas/RecoveryPopup/RestoreBackup"));
    std::string reason = Widget("StartCanvas/RecoveryPopup/Reason")->GetComponent<eng::Text>()->text;
    // Compares only the start of the text, since the parser's own details follow it.
    EXPECT_EQ(reason.rfind("the record is not valid JSON", 0), 0u) << reason;
    // An empty model shows that nothing of the record was applied, not even the gold it does
    // contain.
    EXPECT_TRUE(PlayerStats::inventory.empty());
    EXPECT_TRUE(PlayerStats::heroesList.empty());
    EXPECT_EQ(PlayerStats::GetGold(), 0);
    EXPECT_EQ(CloudSaveStore::Get(), kBad);
    // The damaged text is kept aside unchanged, while the current record also stays as it was.
    ASSERT_EQ(CloudSaveStore::Unreadable().size(), 1u);
    EXPECT_EQ(CloudSaveStore::Unreadable()[0].value, kBad);
    // Quitting here must not save the empty model over anything.
    engine.Quit();
    EXPECT_EQ(CloudSaveStore::Get(), kBad);
    EXPECT_EQ(CloudSaveStore::Backups().size(), 1u);
}

TEST_F(Unreadable, TryAgainReadsTheRecordAgain) {
    Start();
    // Swaps in a readable record while the popup is open, so the button has to read the store
    // again and not reuse the first result.
    store->CloudSet(CloudSaveStore::kKey, StoredRecordWithGold(55));
    Tap("StartCanvas/RecoveryPopup/TryAgain");
    // Gives the scene change time to happen. Start() would not do here, as it loads the start
    // scene anew.
    engine.Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(PlayerStats::GetGold(), 55);
}

TEST_F(Unreadable, RestoreBackupLoadsTheNewestGoodOne) {
    Start();
    Tap("StartCanvas/RecoveryPopup/RestoreBackup");
    engine.Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(PlayerStats::GetGold(), 777);
    // Restoring also writes the backup back as the current record, byte for byte, so the next
    // start finds it.
    EXPECT_EQ(CloudSaveStore::Get(), good);
    EXPECT_EQ(CloudSaveStore::Unreadable()[0].value, kBad);
}

TEST_F(Unreadable, NoGoodBackupMeansNoRestoreButton) {
    // The backup files still exist but no longer decode, so the button must depend on a readable
    // backup and not on a file being there. Each temporary stream closes at the end of its
    // statement, before Start() reads the files.
    for (const auto& b : CloudSaveStore::Backups()) std::ofstream(b.path, std::ios::trunc) << "damaged too";
    Start();
    EXPECT_TRUE(Visible("StartCanvas/RecoveryPopup"));
    EXPECT_FALSE(Visible("StartCanvas/RecoveryPopup/RestoreBackup"));
    // Called directly because there is no button to tap; it must return false, explain itself in
    // the popup and stay in the start scene.
    EXPECT_FALSE(InitScript::Current()->RestoreBackup());
    EXPECT_EQ(Widget("StartCanvas/RecoveryPopup/Message")->GetComponent<eng::Text>()->text,
              "No backup could be read");
    EXPECT_EQ(engine.activeSceneName(), kStartSceneName);
}

TEST_F(Unreadable, NewGameNeedsAConfirmationAndKeepsTheUnreadableCopy) {
    Start();
    Tap("StartCanvas/RecoveryPopup/NewGame");
    EXPECT_TRUE(Visible("StartCanvas/ConfirmNewGame"));
    // The confirmation takes the place of the recovery popup, and Cancel brings that back with the
    // model still empty.
    EXPECT_FALSE(Visible("StartCanvas/RecoveryPopup"));
    Tap("StartCanvas/ConfirmNewGame/Cancel");
    EXPECT_TRUE(Visible("StartCanvas/RecoveryPopup"));
    EXPECT_TRUE(PlayerStats::inventory.empty());
    Tap("StartCanvas/RecoveryPopup/NewGame");
    Tap("StartCanvas/ConfirmNewGame/Confirm");
    engine.Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "c1_1");
    EXPECT_EQ(PlayerStats::GetGold(), 500);
    // Starting over replaces the current record but leaves the damaged copy available.
    EXPECT_EQ(CloudSaveStore::Unreadable()[0].value, kBad);
}

TEST_F(Unreadable, HeadlessStopsWithItsOwnExitCode) {
    // With nobody there to answer a popup, this policy ends the run and gives the cause through
    // the exit code and reason, leaving the record untouched.
    InitScript::unreadablePolicy = InitScript::UnreadablePolicy::Fail;
    Start();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(InitScript::exitCode, InitScript::kExitUnreadableSave);
    EXPECT_NE(InitScript::exitReason.find("the record is not valid JSON"), std::string::npos)
        << InitScript::exitReason;
    EXPECT_EQ(CloudSaveStore::Get(), kBad);
}

TEST_F(Unreadable, HeadlessOptionsRestoreOrStartOver) {
    InitScript::unreadablePolicy = InitScript::UnreadablePolicy::RestoreBackup;
    EXPECT_EQ(Start(), "MainMenu");
    EXPECT_EQ(PlayerStats::GetGold(), 777);

    ResetModel();
    // The first half put the backup back as the current record, so it has to be damaged again.
    store->CloudSet(CloudSaveStore::kKey, kBad);
    InitScript::unreadablePolicy = InitScript::UnreadablePolicy::NewGame;
    EXPECT_EQ(Start(), "c1_1");
    // 500 is a new player's gold; the backup would have given 777.
    EXPECT_EQ(PlayerStats::GetGold(), 500);
    EXPECT_EQ(InitScript::exitCode, 0);
}

// ---- the consent popup's pages ----

TEST(UrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    TempStore store;  // for its temporary directory
    std::string out = (store.dir / "args").string();
    std::string script = (store.dir / "opener.sh").string();
    {
        std::ofstream f(script);
        // The script prints each argument in brackets on a line of its own, so an address split in
        // two would show as two lines.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out << "'\n";
    }
    // Without execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string saved = UrlOpener::program;
    UrlOpener::program = script;
    // Contains characters a shell would act on, such as &, ;, | and a command substitution. They
    // must reach the program as plain text.
    const std::string url = "https://drovask.game/terms?a=1&b=$(touch%20x);c=`id`|d";
    EXPECT_TRUE(UrlOpener::Open(url));
    // The program runs separately, so the test polls for its output for up to 200 * 10 ms, or 2
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before the loop has written to it, so the file's existence
    // alone does not mean it is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream f(out);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "[" + url + "]\n");
    // Refused before any program is started: something that looks like an option, schemes other
    // than web addresses, an address with a space, and an empty one.
    for (const char* bad : {"-help", "file:///etc/passwd", "javascript:alert(1)", "https://a b", ""})
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    UrlOpener::program = "/nonexistent/opener";
    // A good address still returns false when the program cannot be started.
    EXPECT_FALSE(UrlOpener::Open("https://drovask.game"));
    // The program name is static, so it is put back for whatever runs next.
    UrlOpener::program = saved;
}

}  // namespace

/*
 * Runs start-up: schedules notifications, starts ads once the consent question has an answer, then
 * reads the save and leads to the main menu, the first level or recovery. CloudDataReceived is the
 * hub: it ends in LoadSaved, NewPlayer or OnUnreadable, and TryAgain and RestoreBackup come back
 * to it. OnUnreadable follows unreadablePolicy to ask, restore, start over or quit. LoadSaved and
 * NewPlayer change the scene only while contestCanContinue is true, so Start sets it before
 * loading.
 */
#include "persistence/InitScript.h"

#include <algorithm>

#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/PlayerProgress.h"
#include "persistence/UrlOpener.h"
#include "progression/PlayerStats.h"
#include "services/AdsStatic.h"
#include "services/Notificator.h"

namespace {

constexpr const char* kFirstLevel = "c1_1";

// An absent key gives false, so a question not yet answered does not count as consent.
bool StoredConsentIs(const char* key) {
    return PlayerPrefsSafe::HasKey(key) && PlayerPrefsSafe::GetInt(key) == 1;
}

void InitAds(bool consent) {
    if (InitScript::initAdMediation)
        InitScript::initAdMediation(consent);
    else
        eng::Log::Info("ad mediation: no advertising service installed (consent {})", consent);
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

bool HasGoodBackup() {
    for (const auto& b : CloudSaveStore::Backups())
        if (PlayerProgress::IsGood(b.value)) return true;
    return false;
}

}  // namespace

// Names match exactly, case included; for an unknown name out keeps its value.
bool InitScript::ParsePolicy(const std::string& text, UnreadablePolicy& out) {
    static const std::pair<const char*, UnreadablePolicy> kNames[] = {
        {"ask", UnreadablePolicy::Ask},
        {"fail", UnreadablePolicy::Fail},
        {"restore", UnreadablePolicy::RestoreBackup},
        {"new", UnreadablePolicy::NewGame}};
    for (const auto& [name, policy] : kNames)
        if (text == name) {
            out = policy;
            return true;
        }
    return false;
}

InitScript* InitScript::Current() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->scene().FindObjectOfType<InitScript>(true) : nullptr;
}

void InitScript::Awake() {
    RegisterOp("onYesClick", [this] { onYesClick(); });
    RegisterOp("onNoClick", [this] { onNoClick(); });
    RegisterOp("afterContestClick", [this] { afterContestClick(); });
    RegisterOp("onPLClick", [this] { onPLClick(); });
    RegisterOp("onTermsClick", [this] { onTermsClick(); });
}

void InitScript::Start() {
    // A notification that cannot be scheduled must not keep the player in the start scene.
    try {
        if (scheduleDailyNotifications)
            scheduleDailyNotifications();
        else if (Notificator::Instance)
            Notificator::Instance->ScheduleDailyNotifications();
    } catch (const std::exception& e) {
        eng::Log::Error("daily notifications were not scheduled: {}", e.what());
    }
    // result_gdpr says that the question was answered, result_gdpr_sdk what the answer was.
    // Without an answer no ads start here; onYesClick and onNoClick start them and store both
    // values.
    if (StoredConsentIs("result_gdpr")) InitAds(StoredConsentIs("result_gdpr_sdk"));
    contestCanContinue = true;
    CloudDataReceived(false);
}

void InitScript::onYesClick() {
    InitAds(true);
    PlayerPrefsSafe::SetInt("result_gdpr", 1);
    PlayerPrefsSafe::SetInt("result_gdpr_sdk", 1);
    afterContestClick();
}

void InitScript::onNoClick() {
    InitAds(false);
    PlayerPrefsSafe::SetInt("result_gdpr", 1);
    PlayerPrefsSafe::SetInt("result_gdpr_sdk", 0);
    afterContestClick();
}

void InitScript::afterContestClick() {
    SetActive(consentPopup, false);
    SetActive(consentPopupBlack, false);
    if (CloudSaveStore::HasSavedProgress())
        eng::Engine::Get().LoadScene("MainMenu");
    else
        PlayFirstLevel();
}

void InitScript::onPLClick() {
    UrlOpener::Open(privacyPolicyUrl);
}
void InitScript::onTermsClick() {
    UrlOpener::Open(termsUrl);
}

void InitScript::CloudDataReceived(bool /*success*/) {
    eng::Log::Info("{}", Config::debugMode ? "?????????????DEBUG MODE???????????"
                                           : "***********PROD MODE**************");
    // While storeSetAside holds a reason the store is not read here, so TryAgain ends the same way
    // until the reason is cleared, as RestoreBackup and NewPlayer do. The empty first argument
    // means there is no record to copy aside.
    if (!storeSetAside.empty()) {
        OnUnreadable("", storeSetAside);
        return;
    }
    std::string stored;
    size_t backups = 0;
    try {
        stored = CloudSaveStore::Get();
        if (!CloudSaveStore::IsSavedProgress(stored)) backups = CloudSaveStore::Backups().size();
    } catch (const eng::StorageError& e) {
        OnUnreadable("", e.what());
        return;
    }
    if (!CloudSaveStore::IsSavedProgress(stored)) {
        // Backups are only ever made of a stored record: with them beside it, an empty store has lost
        // the player's progress (an emptied or replaced database file), it is not a new player.
        if (backups > 0)
            OnUnreadable(stored, "the store holds no saved progress, but " + std::to_string(backups) +
                                     (backups == 1 ? " backup of it exists" : " backups of it exist"));
        else
            NewPlayer();
        return;
    }
    SaveData record;
    try {
        // Decoding finishes before LoadProgress is called, so a record that fails here is not
        // applied to the player.
        record = PlayerProgress::DecodeAndValidate(stored);
    } catch (const SaveRecordError& e) {
        OnUnreadable(stored, e.what());
        return;
    }
    // A retry or a restore can arrive here with the reason and the recovery view left from the
    // earlier failure.
    unreadableReason_.clear();
    if (view) view->HideRecovery();
    PlayerProgress::LoadProgress(record);
    LoadSaved();
}

void InitScript::LoadSaved() {
    // What the record has no field for lives in the tamper-evident preferences; an edited value reads
    // as absent and falls back to a new player's.
    PlayerStats::freeCraftTry = std::max(0, PlayerPrefsSafe::GetInt("freeCraftTry", 0));
    // The floors catch values that are too low: a stored -3 gives 0 for freeCraftTry and 1 here.
    PlayerStats::maxAdventuresCompleted = std::max(1, PlayerPrefsSafe::GetInt("maxAdventuresCompleted", 1));
    if (Config::debugMode) {
        PlayerStats::ResetMaxChapter("c1_29");
        PlayerStats::SetCrystals(1000000);
        PlayerStats::SetHealKitsCount(0);
        PlayerStats::AddCraftPartsToInventory("gray", 5000, false);
        PlayerStats::AddCraftPartsToInventory("green", 5000, false);
        PlayerStats::DeactivatePremium();
        // Only raises the value: 9 becomes 10, 12 stays 12.
        if (PlayerStats::maxAdventuresCompleted <= 9) PlayerStats::SetMaxAdventuresCompleted(10);
    }
    if (contestCanContinue) eng::Engine::Get().LoadScene("MainMenu");
}

void InitScript::CreateNewPlayer() {
    PlayerStats::GenerateRandomInventory(0);
    PlayerStats::InitHeroesList(0, {0});
    PlayerStats::InitSkillsList({});
    PlayerStats::SetCrystals(Config::startCrystals);
    PlayerStats::SetGold(500);
    PlayerProgress::modelReady = true;
}

void InitScript::NewPlayer() {
    unreadableReason_.clear();
    storeSetAside.clear();
    if (view) view->HideRecovery();
    CreateNewPlayer();
    if (contestCanContinue) PlayFirstLevel();
}

void InitScript::PlayFirstLevel() {
    if (playCampaign) {
        playCampaign(0, "normal");
        return;
    }
    // The campaign run's own start saves the new player first; do the same here.
    PlayerProgress::SaveProgress(true);
    eng::Engine::Get().LoadScene(kFirstLevel);
}

// Copying comes before the policy because a restore or a new game replaces the stored record.
// KeepUnreadable returns the existing copy for an equal value, so repeated tries do not pile up
// copies. A failed copy is logged and the policy still runs.
void InitScript::OnUnreadable(const std::string& stored, const std::string& reason) {
    // Kept for CancelNewGame, which shows it again.
    unreadableReason_ = reason;
    eng::Log::Error("the saved progress could not be read: {}", reason);
    try {
        if (CloudSaveStore::IsSavedProgress(stored)) {
            std::string key = CloudSaveStore::KeepUnreadable(stored);
            eng::Log::Info("the unreadable record is kept as {}", key);
        }
    } catch (const eng::StorageError& e) {
        eng::Log::Error("the unreadable record could not be copied aside: {}", e.what());
    }
    UnreadablePolicy policy = unreadablePolicy;
    // Asking needs a view; falling back to Fail also means the view is set in the Ask case below.
    if (policy == UnreadablePolicy::Ask && !view) policy = UnreadablePolicy::Fail;
    switch (policy) {
        case UnreadablePolicy::Ask:
            view->ShowUnreadable(reason, HasGoodBackup());
            break;
        case UnreadablePolicy::RestoreBackup:
            if (!RestoreBackup())
                StopStartup("the saved progress could not be read (" + reason + ") and no backup reads");
            break;
        case UnreadablePolicy::NewGame:
            ConfirmNewGame();
            break;
        case UnreadablePolicy::Fail:
            StopStartup("the saved progress could not be read: " + reason);
            break;
    }
}

void InitScript::StopStartup(const std::string& reason) {
    // Code and reason are stored before Quit, and also when there is no engine to stop.
    exitCode = kExitUnreadableSave;
    exitReason = reason;
    eng::Log::Error("start-up stopped: {}", reason);
    if (eng::Engine* e = eng::Engine::TryGet()) e->Quit();
}

void InitScript::TryAgain() {
    CloudDataReceived(false);
}

// Tries the newest backup first and skips those that do not read: with the newest damaged and the
// next two good, the second is stored and the third is not tried. A store failure ends the search
// with false. The loop walks a list already read into memory, so backups that Store adds or drops
// do not disturb it.
bool InitScript::RestoreBackup() {
    for (const auto& b : CloudSaveStore::Backups()) {
        if (!PlayerProgress::IsGood(b.value)) continue;
        try {
            // The record being replaced becomes a backup only if it reads, so a damaged one does
            // not push out an older good backup.
            CloudSaveStore::Store(b.value,
                                  [](const std::string& prev) { return PlayerProgress::IsGood(prev); });
        } catch (const eng::StorageError& e) {
            eng::Log::Error("the backup {} could not be restored: {}", b.key, e.what());
            if (view) view->ShowMessage("The backup could not be restored");
            return false;
        }
        eng::Log::Info("restored the backup {}", b.key);
        storeSetAside.clear();  // the restored record now stands in the new store
        // Loads the restored record by the normal path. storeSetAside must be empty by now, or
        // this call would go straight back to OnUnreadable.
        CloudDataReceived(false);
        return true;
    }
    if (view) view->ShowMessage("No backup could be read");
    return false;
}

// Only the Ask policy with a view puts a confirmation in between; otherwise the new game starts at
// once.
void InitScript::StartNewGame() {
    if (view && unreadablePolicy == UnreadablePolicy::Ask)
        view->ShowConfirmNewGame();
    else
        ConfirmNewGame();
}

void InitScript::ConfirmNewGame() {
    eng::Log::Info("starting a new game; the unreadable record stays kept aside");
    NewPlayer();
}

void InitScript::CancelNewGame() {
    // Backups are checked again, so the offer to restore reflects what reads now.
    if (view) view->ShowUnreadable(unreadableReason_, HasGoodBackup());
}

#pragma once
// The start scene's component. When it first runs it schedules the daily notifications, applies the
// stored advertising consent, then either loads the saved progress and opens "MainMenu", or makes a new
// player and starts the first campaign level.
//
// A stored record that cannot be read is never half-applied and never lost: it is checked in full before
// the model changes and a copy is kept under its own key. A store that is damaged, or empty beside
// backups of a record, counts as such a record too. In the game the start scene then shows why,
// with the choices to try again, to restore the newest good backup or (after a confirmation) to start a
// new game. Headless, unreadablePolicy says what to do; by default start-up stops with
// kExitUnreadableSave and the reason in exitReason.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "persistence/PersistenceSettings.h"

/// What the start scene shows of the recovery choices; the scene's widgets implement it.
class StartupView {
public:
    virtual ~StartupView() = default;
    /// The saved progress could not be read; canRestore tells whether a good backup exists.
    virtual void ShowUnreadable(const std::string& reason, bool canRestore) = 0;
    virtual void ShowConfirmNewGame() = 0;
    /// A short line under the choices ("No backup could be read").
    virtual void ShowMessage(const std::string& message) = 0;
    /// Hides the recovery popup and its confirmation.
    virtual void HideRecovery() = 0;
};

class InitScript : public eng::Component {
public:
    enum class UnreadablePolicy {
        Ask,            ///< show the choices (needs a view; without one it acts as Fail)
        Fail,           ///< stop start-up with kExitUnreadableSave
        RestoreBackup,  ///< restore the newest good backup, else Fail
        NewGame,        ///< start a new game; the unreadable copy stays
    };
    static constexpr int kExitUnreadableSave = 4;
    /// "ask", "fail", "restore" or "new" (the command line's choice); false for anything else.
    static bool ParsePolicy(const std::string& text, UnreadablePolicy& out);

    eng::Ref<eng::GameObject> consentPopup;
    eng::Ref<eng::GameObject> consentPopupBlack;
    /// Start-up may leave the start scene.
    bool contestCanContinue = false;
    /// The recovery widgets (null headless): the start scene's StartScreen component, owned by its scene.
    StartupView* view = nullptr;

    // ---- settings, and what start-up calls in other layers ----
    static inline UnreadablePolicy unreadablePolicy = UnreadablePolicy::Ask;
    static inline std::string privacyPolicyUrl = PersistenceSettings{}.privacyPolicyUrl;
    static inline std::string termsUrl = PersistenceSettings{}.termsUrl;
    /// Replaces Notificator.ScheduleDailyNotifications when set.
    static inline std::function<void()> scheduleDailyNotifications;
    /// Replaces AdsStatic.InitAdMediation when set.
    static inline std::function<void(bool consent)> initAdMediation;
    /// SceneDirector.PlayCampaign(chapterIndex, difficulty, no level), installed by the battle layer
    /// (which sits above this one); without it the first level scene is saved for and loaded directly.
    static inline std::function<void(int chapterIndex, const std::string& difficulty)> playCampaign;

    /// Set by the program when the store was damaged and set aside at start-up (what was kept where):
    /// start-up then handles it as a record that cannot be read, whatever the new store holds.
    static inline std::string storeSetAside;

    /// Set when start-up had to stop (headless): the exit code and the reason.
    static inline int exitCode = 0;
    static inline std::string exitReason;

    /// A new player in the empty model: 30 "gray" parts, hero 0, every skill at 0, the starting crystals
    /// and 500 gold.
    static void CreateNewPlayer();

    /// The start scene's InitScript, or null.
    static InitScript* Current();

    // ---- consent popup ----
    void onYesClick();
    void onNoClick();
    void afterContestClick();
    void onPLClick();
    void onTermsClick();

    /// The start-up decision; success is not used.
    void CloudDataReceived(bool success);

    // ---- recovery choices for an unreadable record ----
    /// Reads the stored record again.
    void TryAgain();
    /// Stores and loads the newest backup that reads; false when none does.
    bool RestoreBackup();
    /// Asks for confirmation first (with a view); headless it starts at once.
    void StartNewGame();
    void ConfirmNewGame();
    void CancelNewGame();
    /// Why the record could not be read, empty while nothing is wrong.
    const std::string& unreadableReason() const { return unreadableReason_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadSaved();
    void NewPlayer();
    void PlayFirstLevel();
    void OnUnreadable(const std::string& stored, const std::string& reason);
    void StopStartup(const std::string& reason);
    std::string unreadableReason_;
};

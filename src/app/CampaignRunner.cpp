/*
 * Plays several campaign levels in a row with the bot and prints a result for each, then a closing
 * line. The bot presses its own way through the result and menu screens, while the runner steps
 * the engine and watches scene loads, level-end reports and the results popup. Loads are counted,
 * so each pass of the loop waits for one it has not handled yet and cannot mistake the level just
 * finished for a new one. The bot's switches and the press hook are globals, set on entry and
 * cleared before the return.
 */
#include "app/CampaignRunner.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BotScreens.h"
#include "app/HeadlessRunner.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "persistence/PlayerPrefsSafe.h"
#include "progression/PlayerStats.h"
#include "ui/battle/PopUpGameResults.h"

namespace {

// EnterCampaign reads these by index (chapter, level, hit points, lives left), so the order must
// stay.
const char* const kResumeKeys[] = {"not_finished_campaign_chapter_level", "not_finished_campaign_level_level",
                                   "not_finished_campaign_hp", "not_finished_campaign_lives_left"};

// Where the presses of the current run go. BotScreens::onPress is a plain function pointer and its
// lambda can capture nothing, so it reaches the run's local list through this.
std::vector<std::string>* pressedSink = nullptr;

// Accepts a one-digit chapter only: "c2_15" passes, "c10_1" fails because its third character is
// not '_'. What follows the underscore is not checked.
bool IsCampaignLevel(const std::string& name) {
    return name.size() >= 4 && name[0] == 'c' && name[2] == '_' && name[1] >= '1' && name[1] <= '9';
}

// The last popup found, or null while no results are up.
PopUpGameResults* Results(eng::Engine& e) {
    std::vector<PopUpGameResults*> all = e.scene().FindObjectsOfType<PopUpGameResults>();
    return all.empty() ? nullptr : all.back();
}

// What the bot's presses in a level amount to, in the game's words.
std::string Describe(const std::vector<std::string>& pressed) {
    // Matched against the end of a pressed path, so whatever precedes the popup's name does not
    // matter. Presses that match nothing here leave no words in the report line.
    static const std::pair<const char*, const char*> kinds[] = {
        {"PopupYouDied/yesCrystalButton", "revived for crystals"},
        {"PopupYouDied/yesFreeButton", "revived for free"},
        {"PopupYouDied/yesAdsButton", "revived for an ad"},
        {"PopupYouDied/noButton", "declined the revival"},
        {"PopUpFortune/goFreeButton", "spun the wheel"},
        {"PopUpFortune/noButton", "declined the paid spin"},
        {"PopUpHealerPack/noButton", "declined the heal-kit pack"},
        {"PopUpSpecialPromo/noButton", "declined the special offer"},
        {"GetPremPopup/closeButton", "declined premium"},
        {"GetGemsPopup/closeButton", "declined the crystal packs"},
        {"PopUpGameResults/startTutorialBtn", "went to the crafting tutorial"},
        {"PopUpGameResults/goMainMenuButton", "chapter finished"},
    };
    std::string out;
    for (const std::string& p : pressed)
        for (const auto& [suffix, words] : kinds) {
            const std::string s = suffix;
            // The size test comes first, as the subtraction would wrap round for a path shorter
            // than the suffix. Presses ending in "PopUpFortune/goFreeButton" and
            // "PopUpGameResults/goMainMenuButton" give "spun the wheel, chapter finished".
            if (p.size() >= s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0) {
                out += (out.empty() ? "" : ", ") + std::string(words);
                break;
            }
        }
    return out;
}

// As the menu does: an interrupted level is resumed, otherwise the campaign goes on from the progress.
void EnterCampaign() {
    // Chapter and level alone decide; without both there is no scene name to build.
    const bool resumable = PlayerPrefsSafe::HasKey(kResumeKeys[0]) && PlayerPrefsSafe::HasKey(kResumeKeys[1]);
    if (resumable) {
        const std::string level = "c" + std::to_string(PlayerPrefsSafe::GetInt(kResumeKeys[0])) + "_" +
                                  std::to_string(PlayerPrefsSafe::GetInt(kResumeKeys[1]));
        const int hp = PlayerPrefsSafe::GetInt(kResumeKeys[2]);
        const int lives = PlayerPrefsSafe::GetInt(kResumeKeys[3]);
        // All four values have been read by now. The resume point is removed before the level
        // starts, so it is used once.
        for (const char* k : kResumeKeys) PlayerPrefsSafe::DeleteKey(k);
        SceneDirector::ContinueCampaign(level, hp, lives);
        return;
    }
    // The director counts chapters from 0: chapter 2 is passed as 1.
    SceneDirector::PlayCampaign(PlayerStats::GetMaxChapterNumber() - 1, "normal", "");
}

}  // namespace

// A lost or timed-out level ends the run but still returns kExitOk; only a level that never
// started gives kExitFailure.
int RunHeadlessCampaign(App& app, const CampaignRunOptions& o, std::ostream& out) {
    eng::Engine& engine = app.engine();
    Bot::enabled = true;
    BotScreens::enabled = true;
    BotScreens::goOn = true;
    std::vector<std::string> pressed;
    pressedSink = &pressed;
    BotScreens::onPress = [](const std::string& path) {
        if (pressedSink) pressedSink->push_back(path);
    };
    std::optional<BattleReport> report;
    eng::Subscription ended(SceneDirector::LevelEndReported, [&](const BattleReport& r) {
        // The death popup's report is passed over, because the bot may revive there and the level
        // goes on.
        if (r.screen != "ShowDeadPopup") report = r;
    });

    // Every level is counted from the load of its scene.
    int loads = 0;
    eng::Subscription loaded(engine.sceneLoaded,
                             [&](const std::string& name) { loads += IsCampaignLevel(name); });
    // A new player is sent straight into the first level by the start-up; a returning one lands in the
    // menu, where the bot plays on as a player would (continuing an interrupted level when asked).
    int handled = 0;
    // With a level already up, loads is 0 and handled is -1, so the first wait is over at once.
    // Otherwise both are 0 and a new load is needed.
    if (SceneDirector::Instance && IsCampaignLevel(engine.activeSceneName()))
        handled = -1;  // the level already up counts as the first load
    else if (engine.activeSceneName() != "MainMenu")
        EnterCampaign();

    int played = 0, won = 0, rc = kExitOk;
    std::string closing;
    while (played < o.levels) {
        const bool started = engine.RunUntil(
            [&] {
                return loads > handled && SceneDirector::Instance &&
                       IsCampaignLevel(engine.activeSceneName());
            },
            // From the menu the bot taps its way in (the crafting tutorial takes the longest).
            90.0, o.frameSeconds);
        // Marks every load so far as dealt with; the next pass needs a later one.
        handled = loads;
        if (!started) {
            closing = "no campaign level started (see the log)";
            rc = kExitFailure;
            break;
        }
        const std::string level = engine.activeSceneName();
        const float start = eng::Time::time();
        const long long startFrame = eng::Time::frameCount();
        // Drops what came in before this level, including the bot's presses in the menu.
        report.reset();
        pressed.clear();
        bool lost = false, menu = false;
        const bool settled = engine.RunUntil(
            [&] {
                // Leaving the scene settles the level too: the bot may have gone on to the next
                // one. With no loss seen, that counts as won.
                if (engine.activeSceneName() != level) return true;
                if (PopUpGameResults* r = Results(engine)) {
                    lost = !r->isLevelCompleted;
                    menu = r->endClicked;
                    return lost || menu;
                }
                return false;
            },
            o.maxGameSeconds, o.frameSeconds);
        if (menu) engine.Run(0.5, o.frameSeconds);  // the popup's way out

        HeadlessResult line;
        line.report = report.value_or(BattleReport{});
        line.report.level = level;
        // No report arrived, as on a timeout, so time and frames are measured from the start noted
        // above.
        if (!report) {
            line.report.gameSeconds = eng::Time::time() - start;
            line.report.frames = eng::Time::frameCount() - startFrame;
        }
        line.detail = Describe(pressed);
        ++played;
        if (!settled) {
            line.result = "timeout";
            closing = "stopped: " + level + " still running after " +
                      std::to_string(static_cast<int>(o.maxGameSeconds)) + " s";
        } else if (lost) {
            line.result = "lost";
            closing = "stopped: lost " + level;
        } else {
            line.result = "won";
            ++won;
        }
        out << (o.json ? line.ToJson().dump() : line.ToText()) << "\n";
        out.flush();
        if (line.result != "won") break;
        // Back in the menu the bot goes on from there by itself.
    }
    // The next level of a finished run is let start, so quitting leaves it resumable.
    if (rc == kExitOk && closing.empty())
        engine.RunUntil(
            [&] {
                // Looked up afresh on each check, since the director may not exist yet while the
                // next level loads.
                SceneDirector* d = SceneDirector::Instance.Get();
                return d && d->playerControls && d->playerControls->isAlive();
            },
            2.0, o.frameSeconds);

    const std::string summary = "campaign: " + std::to_string(played) + " level(s) played, " +
                                std::to_string(won) + " won, progress " +
                                std::to_string(PlayerStats::GetMaxChapter()) +
                                (closing.empty() ? "" : "; " + closing);
    if (o.json)
        out << eng::Json{{"played", played},
                         {"won", won},
                         {"progress", PlayerStats::GetMaxChapter()},
                         {"stopped", closing}}
                   .dump()
            << "\n";
    else
        out << summary << "\n";
    out.flush();
    // The sink points at a local vector, so hook and sink are both cleared before it goes.
    BotScreens::onPress = nullptr;
    pressedSink = nullptr;
    BotScreens::enabled = false;
    Bot::enabled = false;
    return rc;
}

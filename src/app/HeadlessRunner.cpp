/*
 * Plays single levels without a window and turns each into one text or JSON line. A level is
 * started through the director, then the engine is stepped until the director reports its end, the
 * scene changes or the time limit passes. When no report came, the result is put together from the
 * director's live counters. Levels run one after another in the same app, so the player's state
 * carries over between them.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include "app/App.h"
#include "app/GearFill.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "progression/PlayerStats.h"

// The keys screen and detail appear only when they hold something, so a reader must not count on
// them.
eng::Json HeadlessResult::ToJson() const {
    eng::Json j{{"name", report.level},
                {"result", result},
                {"won", won()},
                {"kills", report.kills},
                {"goldReceived", report.goldReceived},
                {"itemsDropped", report.itemsReceived},
                {"partsDropped", report.partsReceived},
                {"heroHealth", report.heroHealth},
                {"gameSeconds", report.gameSeconds},
                {"frames", report.frames}};
    if (!report.screen.empty()) j["screen"] = report.screen;
    if (!detail.empty()) j["detail"] = detail;
    return j;
}

namespace {

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string HeadlessResult::ToText() const {
    // Only the fixed part goes through the buffer, where anything past 255 characters is cut. The
    // detail, which can be long, is appended to the string afterwards and stays whole.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s: %s in %.1f s (%lld frames), %s, %d gold, %s, %s, hero %.0f hp",
                  report.level.c_str(), result.c_str(), report.gameSeconds, report.frames,
                  Count(report.kills, "kill", "kills").c_str(), report.goldReceived,
                  Count(report.itemsReceived, "item", "items").c_str(),
                  Count(report.partsReceived, "part", "parts").c_str(), report.heroHealth);
    std::string s = buf;
    if (!detail.empty()) s += " (" + detail + ")";
    return s;
}

namespace {

int ChapterOf(const std::string& level) {
    // "c2_7" -> 2; anything else is not a campaign level.
    if (level.size() < 4 || level[0] != 'c' || level[2] != '_' || level[1] < '1' || level[1] > '9') return 0;
    return level[1] - '0';
}

}  // namespace

// Leaves Bot::enabled as the options set it; RunHeadlessLevels switches it off after the last
// level.
HeadlessResult PlayHeadlessLevel(App& app, const std::string& level, const HeadlessOptions& o) {
    eng::Engine& engine = app.engine();
    HeadlessResult res;
    res.report.level = level;
    // Stands until the level has started, so each early return below reports an error and only has
    // to add the detail.
    res.result = "error";
    const int chapter = ChapterOf(level);
    if (chapter == 0 || !engine.HasScene(level)) {
        res.detail = "no level scene '" + level + "'";
        return res;
    }
    if (!o.gear.empty()) {
        // An unknown grade becomes an error result for this level instead of ending the whole run.
        try {
            FillSlotsWithGear(o.gear, level);
        } catch (const std::invalid_argument& e) {
            res.detail = e.what();
            return res;
        }
    }
    Bot::enabled = o.autoplay;
    std::optional<BattleReport> report;
    eng::Subscription ended(SceneDirector::LevelEndReported, [&](const BattleReport& r) {
        // The first report for this level is kept and later ones are ignored.
        if (r.level == level && !report) report = r;
    });
    // Subscribed before the level is asked for, so its load cannot be missed. The |= keeps the
    // flag up if another scene loads afterwards.
    bool built = false;
    eng::Subscription loaded(engine.sceneLoaded, [&](const std::string& name) { built |= name == level; });

    SceneDirector::PlayCampaign(chapter - 1, "normal", level);
    // Both are needed: the scene has loaded within 2 game seconds and a director exists in it.
    if (!engine.RunUntil([&] { return built; }, 2.0, o.frameSeconds) || !SceneDirector::Instance) {
        res.detail = "the level did not start (see the log)";
        return res;
    }
    const float start = eng::Time::time();
    const long long startFrame = eng::Time::frameCount();
    // The scene is watched as well, or a level left without a report would run on to the time
    // limit. Which condition ended the wait is sorted out below.
    engine.RunUntil([&] { return report.has_value() || engine.activeSceneName() != level; }, o.maxGameSeconds,
                    o.frameSeconds);
    // Looked at first, so a report counts even if the scene has changed by now.
    if (report) {
        res.report = *report;
        res.result = report->won ? "won" : "lost";
        return res;
    }

    // Still fighting (or the scene went away): report what stands now.
    res.result = "timeout";
    res.detail =
        engine.activeSceneName() != level ? "left for " + engine.activeSceneName() : "still fighting";
    // The director may have gone with its scene; kills and hero health then keep their defaults.
    // The counters below are static and can be read without it.
    if (SceneDirector* dir = SceneDirector::Instance.Get()) {
        res.report.kills = dir->killsCount;
        if (PlayerControls* hero = dir->playerControls.Get()) res.report.heroHealth = hero->health;
    }
    res.report.playMode = SceneDirector::playMode;
    res.report.goldReceived = SceneDirector::goldReceived;
    res.report.itemsReceived = SceneDirector::itemsReceived;
    res.report.partsReceived = SceneDirector::partsReceived;
    res.report.gameSeconds = eng::Time::time() - start;
    res.report.frames = eng::Time::frameCount() - startFrame;
    return res;
}

int RunHeadlessLevels(App& app, const HeadlessOptions& o, std::ostream& out) {
    // A copy, because the default level may have to be added to it.
    std::vector<std::string> levels = o.levels;
    if (levels.empty())
        levels.push_back(SceneDirector::CampaignSceneFor(PlayerStats::GetMaxChapterNumber() - 1));
    int rc = kExitOk;
    for (const std::string& level : levels) {
        HeadlessResult r = PlayHeadlessLevel(app, level, o);
        // A level that cannot be played does not stop the others, but the exit code stays a
        // failure. Lost and timed-out levels leave it alone.
        if (r.result == "error") {
            rc = kExitFailure;
            eng::Log::Error("Headless level {}: {}", level, r.detail);
        }
        out << (o.json ? r.ToJson().dump() : r.ToText()) << "\n";
        out.flush();
    }
    Bot::enabled = false;
    return rc;
}

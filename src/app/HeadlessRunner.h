#pragma once
// Plays battle levels with no window: `drovask --headless --autoplay --level NAME [--gear GRADE] [--seed N]
// [--json]`. The program runs these on a scratch copy of the stored save, so they never change progress.
// Each level is started for the current player as the campaign starts it, played (by the bot with
// --autoplay) until the director closes it, and reported in one line: name, won or lost, kills, gold
// received, items and parts dropped, hero health left, game seconds and frames.
#include <iosfwd>
#include <string>
#include <vector>

#include "battle/SceneDirector.h"
#include "engine/base/Json.h"

class App;

struct HeadlessOptions {
    /// Levels to play in order; empty plays the level the campaign would start for the current player.
    std::vector<std::string> levels;
    /// The bot drives the hero.
    bool autoplay = false;
    /// One JSON object per line instead of text.
    bool json = false;
    /// A level still running after this many game seconds ends as "timeout".
    double maxGameSeconds = 900;
    /// Seconds of game time per frame.
    double frameSeconds = 1.0 / 60.0;
    /// When set, every slot is filled with items of this grade at each level's item range first.
    std::string gear;
};

/// How one headless level went: the director's report, or what stood when it did not end by itself.
struct HeadlessResult {
    /// "won", "lost", "timeout" or "error".
    std::string result;
    BattleReport report;
    /// Why a level timed out or could not be played.
    std::string detail;

    bool won() const { return result == "won"; }
    /// name, result, won, kills, goldReceived, itemsDropped, partsDropped, heroHealth, gameSeconds, frames.
    eng::Json ToJson() const;
    std::string ToText() const;
};

/// Plays one level in the running app; the app must have been started (App::StartGame).
HeadlessResult PlayHeadlessLevel(App& app, const std::string& level, const HeadlessOptions& o);
/// Plays every level of the options and prints a line for each; 0 unless a level could not be played.
int RunHeadlessLevels(App& app, const HeadlessOptions& o, std::ostream& out);

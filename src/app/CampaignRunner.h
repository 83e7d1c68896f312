#pragma once
// `drovask --headless --autoplay --levels N`: N campaign levels in a row from the player's progress,
// played by the bot through the real level-end screens (results, wheel, death, offers), saving as the
// game does. A run that ends with the next level started leaves it resumable, so the next run continues
// where this one stopped; a lost level stops the run. One line per level, then a closing line.
#include <iosfwd>

class App;

struct CampaignRunOptions {
    /// Levels to play.
    int levels = 1;
    /// One JSON object per line instead of text.
    bool json = false;
    /// A level still running after this many game seconds ends the run as "timeout".
    double maxGameSeconds = 900;
    /// Seconds of game time per frame.
    double frameSeconds = 1.0 / 60.0;
};

/// Plays the run in the started app; 0 unless a level could not be started.
int RunHeadlessCampaign(App& app, const CampaignRunOptions& o, std::ostream& out);

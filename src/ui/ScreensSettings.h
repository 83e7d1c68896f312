#pragma once
// Settings of the game's screens. Defaults are compiled in; $XDG_CONFIG_HOME/drovask/screens.json may
// override them. This desktop build has no payment service: offers for money (premium, crystal packs)
// grant after a confirmation that no payment is taken, and paidOffers false shows them as not available.
#include <string>

struct ScreensSettings {
    /// Offers for money can be taken (for free, after the confirmation).
    bool paidOffers = true;

    /// The settings in effect (the defaults until Load is applied).
    static ScreensSettings& Current();
    /// $XDG_CONFIG_HOME/drovask/screens.json
    static std::string DefaultPath();
    /// The defaults overridden by the keys of the JSON object in path. A missing file gives the defaults;
    /// a malformed file or a value of the wrong type is logged and skipped.
    static ScreensSettings Load(const std::string& path);
};

#pragma once
// The save and start-up settings: how many backups of the record to keep, the two pages the consent popup
// opens and the program that opens them. Defaults are compiled in; $XDG_CONFIG_HOME/drovask/persistence.json
// may override any of them.
#include <string>

struct PersistenceSettings {
    /// Rolling backups of earlier good records (0 keeps none).
    int saveBackups = 5;
    /// Least time between two backups, in seconds.
    int saveBackupIntervalSeconds = 600;
    /// The advertising privacy-policy page.
    std::string privacyPolicyUrl = "https://policies.google.com/technologies/ads";
    /// The game's terms page.
    std::string termsUrl = "https://drovask.game/terms";
    /// The desktop's URL opener, found in PATH; it gets the address as its only argument.
    std::string urlOpener = "xdg-open";

    /// $XDG_CONFIG_HOME/drovask/persistence.json
    static std::string DefaultPath();
    /// The defaults overridden by the keys of the JSON object in path. A missing file gives the defaults;
    /// a malformed file or a value of the wrong type or out of its range is logged and skipped.
    static PersistenceSettings Load(const std::string& path);
    /// Hands the values to the classes that use them.
    void Apply() const;
};

/*
 * Keeps the current screen settings in a function-local static and reads screens.json into
 * separate objects.
 */
#include "ui/ScreensSettings.h"

#include <filesystem>

#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"

ScreensSettings& ScreensSettings::Current() {
    static ScreensSettings s;
    return s;
}

std::string ScreensSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "screens.json").string();
}

// Current() is not touched; the caller must assign the result to it.
ScreensSettings ScreensSettings::Load(const std::string& path) {
    ScreensSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "screens");
    if (!file) return s;
    eng::SettingsReader(*file, path).Read("paidOffers", s.paidOffers);
    return s;
}

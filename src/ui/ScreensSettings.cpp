#include "ui/ScreensSettings.h"

#include <filesystem>
#include <fstream>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"

ScreensSettings& ScreensSettings::Current() {
    static ScreensSettings s;
    return s;
}

std::string ScreensSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "screens.json").string();
}

ScreensSettings ScreensSettings::Load(const std::string& path) {
    ScreensSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "screens");
    if (!file) return s;
    const eng::Json& j = *file;
    if (auto it = j.find("paidOffers"); it != j.end()) {
        if (it->is_boolean())
            s.paidOffers = it->get<bool>();
        else
            eng::Log::Warn("{}: setting \"paidOffers\" ignored: expected true or false", path);
    }
    return s;
}

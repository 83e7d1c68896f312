/*
 * Locates services.json in the configuration directory and lays its values over a default-built
 * settings object, under keys spelled like the members.
 */
#include "services/ServicesSettings.h"

#include <filesystem>

#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"

std::string ServicesSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "services.json").string();
}

ServicesSettings ServicesSettings::Load(const std::string& path) {
    ServicesSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "services");
    if (!file) return s;
    // Each target already holds its default, which stands when its key is absent or refused. The
    // pairs are inclusive-looking limits: a fillRate of 1.5 is outside 0 to 1, so 0.9 remains.
    eng::SettingsReader(*file, path)
        .Read("interstitialTestUnit", s.interstitialTestUnit)
        .Read("interstitialUnit", s.interstitialUnit)
        .Read("rewardedTestUnit", s.rewardedTestUnit)
        .Read("rewardedUnit", s.rewardedUnit)
        .Read("testDeviceId", s.testDeviceId)
        .Read("rewardedCountdown", s.rewardedCountdown, 0, 3600)
        .Read("interstitialCloseAfter", s.interstitialCloseAfter, 0, 3600)
        .Read("fillRate", s.fillRate, 0, 1)
        .Read("loadTime", s.loadTime, 0, 600)
        .Read("remoteConfigUrl", s.remoteConfigUrl)
        .Read("remoteConfigTimeout", s.remoteConfigTimeout, 1, 300)
        .Read("desktopNotifications", s.desktopNotifications);
    return s;
}

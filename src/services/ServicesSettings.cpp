#include "services/ServicesSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"

namespace {

template <class T>
void Read(const eng::Json& j, const char* key, T& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) throw std::runtime_error("expected true or false");
            out = it->template get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) throw std::runtime_error("expected a text");
            out = it->template get<std::string>();
        } else {
            if (!it->is_number()) throw std::runtime_error("expected a number");
            double v = it->template get<double>();
            if (!std::isfinite(v)) throw std::runtime_error("expected a finite number");
            out = static_cast<T>(v);
        }
    } catch (const std::exception& e) {
        eng::Log::Warn("{}: setting \"{}\" ignored: {}", path, key, e.what());
    }
}

}  // namespace

std::string ServicesSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "services.json").string();
}

ServicesSettings ServicesSettings::Load(const std::string& path) {
    ServicesSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "services");
    if (!file) return s;
    const eng::Json& j = *file;
    Read(j, "interstitialTestUnit", s.interstitialTestUnit, path);
    Read(j, "interstitialUnit", s.interstitialUnit, path);
    Read(j, "rewardedTestUnit", s.rewardedTestUnit, path);
    Read(j, "rewardedUnit", s.rewardedUnit, path);
    Read(j, "testDeviceId", s.testDeviceId, path);
    Read(j, "rewardedCountdown", s.rewardedCountdown, path);
    Read(j, "interstitialCloseAfter", s.interstitialCloseAfter, path);
    Read(j, "fillRate", s.fillRate, path);
    Read(j, "loadTime", s.loadTime, path);
    Read(j, "remoteConfigUrl", s.remoteConfigUrl, path);
    Read(j, "remoteConfigTimeout", s.remoteConfigTimeout, path);
    Read(j, "desktopNotifications", s.desktopNotifications, path);
    s.fillRate = std::clamp(s.fillRate, 0.0f, 1.0f);
    s.rewardedCountdown = std::max(s.rewardedCountdown, 0.0f);
    s.interstitialCloseAfter = std::max(s.interstitialCloseAfter, 0.0f);
    s.loadTime = std::max(s.loadTime, 0.0f);
    s.remoteConfigTimeout = std::clamp(s.remoteConfigTimeout, 1.0f, 300.0f);
    return s;
}

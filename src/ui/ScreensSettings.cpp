#include "ui/ScreensSettings.h"

#include <filesystem>
#include <fstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"

ScreensSettings& ScreensSettings::Current() {
    static ScreensSettings s;
    return s;
}

std::string ScreensSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "screens.json").string();
}

ScreensSettings ScreensSettings::Load(const std::string& path) {
    ScreensSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    std::ifstream in(path);
    eng::Json j;
    try {
        if (!in) throw std::runtime_error("cannot be opened");
        j = eng::Json::parse(in);
        if (!j.is_object()) throw std::runtime_error("is not a JSON object");
    } catch (const std::exception& e) {
        eng::Log::Warn("{}: screens settings ignored: {}", path, e.what());
        return s;
    }
    if (auto it = j.find("paidOffers"); it != j.end()) {
        if (it->is_boolean())
            s.paidOffers = it->get<bool>();
        else
            eng::Log::Warn("{}: setting \"paidOffers\" ignored: expected true or false", path);
    }
    return s;
}

#include "engine/base/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"

namespace eng {

std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot be opened");
        Json j = Json::parse(in);
        if (!j.is_object()) throw std::runtime_error("is not a JSON object");
        return j;
    } catch (const std::exception& e) {
        Log::Warn("{}: {} settings ignored: {}", path, what, e.what());
        return std::nullopt;
    }
}

}  // namespace eng

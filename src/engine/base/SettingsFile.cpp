#include "engine/base/SettingsFile.h"

#include <filesystem>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"

namespace eng {

std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    try {
        Json j = ParseJson(ReadRegularFile(path, kMaxSettingsBytes));
        if (!j.is_object()) throw JsonError("is not a JSON object");
        return j;
    } catch (const JsonError& e) {
        std::string why = e.what();
        // ReadRegularFile names the path itself; the warning names it once.
        if (why.rfind(path + ": ", 0) == 0) why = why.substr(path.size() + 2);
        Log::Warn("{}: {} settings ignored: {}", path, what, why);
        return std::nullopt;
    }
}

}  // namespace eng

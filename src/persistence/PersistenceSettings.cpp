#include "persistence/PersistenceSettings.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/InitScript.h"
#include "persistence/UrlOpener.h"

namespace {

void ReadText(const eng::Json& j, const char* key, std::string& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        eng::Log::Warn("{}: setting \"{}\" ignored: expected a text", path, key);
}

void ReadWhole(const eng::Json& j, const char* key, int& out, int lo, int hi, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number_integer())
        out = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), lo, hi));
    else
        eng::Log::Warn("{}: setting \"{}\" ignored: expected a whole number", path, key);
}

}  // namespace

std::string PersistenceSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "persistence.json").string();
}

PersistenceSettings PersistenceSettings::Load(const std::string& path) {
    PersistenceSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "persistence");
    if (!file) return s;
    const eng::Json& j = *file;
    ReadWhole(j, "saveBackups", s.saveBackups, 0, 100, path);
    ReadWhole(j, "saveBackupIntervalSeconds", s.saveBackupIntervalSeconds, 0, 30 * 86400, path);
    ReadText(j, "privacyPolicyUrl", s.privacyPolicyUrl, path);
    ReadText(j, "termsUrl", s.termsUrl, path);
    ReadText(j, "urlOpener", s.urlOpener, path);
    return s;
}

void PersistenceSettings::Apply() const {
    CloudSaveStore::backupCount = saveBackups;
    CloudSaveStore::backupIntervalSeconds = saveBackupIntervalSeconds;
    InitScript::privacyPolicyUrl = privacyPolicyUrl;
    InitScript::termsUrl = termsUrl;
    UrlOpener::program = urlOpener;
}

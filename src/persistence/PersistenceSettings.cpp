/*
 * Reads the optional settings file over compiled-in defaults and copies the result into static
 * fields of the save store, InitScript and the URL opener.
 */
#include "persistence/PersistenceSettings.h"

#include <filesystem>

#include "engine/base/Paths.h"
#include "engine/base/SettingsFile.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/InitScript.h"
#include "persistence/UrlOpener.h"

std::string PersistenceSettings::DefaultPath() {
    return (std::filesystem::path(eng::Paths::ConfigDir()) / "persistence.json").string();
}

PersistenceSettings PersistenceSettings::Load(const std::string& path) {
    PersistenceSettings s;
    const std::optional<eng::Json> file = eng::ReadSettingsObject(path, "persistence");
    if (!file) return s;
    // Each key is read into a field that already holds its default. The longest backup interval is
    // 30 * 86400 = 2592000 seconds, thirty days.
    eng::SettingsReader(*file, path)
        .Read("saveBackups", s.saveBackups, 0, 100)
        .Read("saveBackupIntervalSeconds", s.saveBackupIntervalSeconds, 0, 30 * 86400)
        .Read("privacyPolicyUrl", s.privacyPolicyUrl)
        .Read("termsUrl", s.termsUrl)
        .Read("urlOpener", s.urlOpener);
    return s;
}

// Values loaded but not applied have no effect on those classes.
void PersistenceSettings::Apply() const {
    CloudSaveStore::backupCount = saveBackups;
    CloudSaveStore::backupIntervalSeconds = saveBackupIntervalSeconds;
    InitScript::privacyPolicyUrl = privacyPolicyUrl;
    InitScript::termsUrl = termsUrl;
    UrlOpener::program = urlOpener;
}

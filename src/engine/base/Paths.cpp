/*
 * Works out the program's directories from environment variables, the location of the running
 * binary and built-in fallbacks. Only the data directory is remembered; the others are worked out
 * again on each call.
 */
#include "engine/base/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BuildInfo.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
std::string g_dataDir;

std::string XdgDir(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // A relative value is ignored, as the XDG convention requires; otherwise the result would
    // depend on the working directory.
    if (v && *v && fs::path(v).is_absolute()) return (fs::path(v) / "drovask").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / fallback / "drovask").string();
}

std::string ExeDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}
}  // namespace

std::string Paths::ContentDir() {
    if (const char* env = std::getenv("DROVASK_CONTENT_DIR"); env && *env) return env;
    std::string exe = ExeDir();
    if (!exe.empty()) {
        for (const char* rel : {"../share/drovask/content", "../content", "../../content", "content"}) {
            fs::path c = fs::path(exe) / rel;
            std::error_code ec;
            // A folder merely named content isn't enough; it must hold README.md or a levels
            // directory. For a binary in /usr/bin the first candidate resolves to
            // /usr/share/drovask/content.
            if (fs::exists(c / "README.md", ec) || fs::is_directory(c / "levels", ec))
                return fs::weakly_canonical(c).string();
        }
    }
    return (fs::path(build::kSourceDir) / "content").string();
}

std::string Paths::Content(const std::string& relative) {
    return (fs::path(ContentDir()) / relative).string();
}

std::string Paths::DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share");
}

const std::string& Paths::DataDir() {
    // Filled on first use, so later environment changes don't move it. Setting an empty directory
    // brings the default back.
    if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
    return g_dataDir;
}
void Paths::SetDataDir(const std::string& dir) {
    g_dataDir = dir;
}
std::string Paths::ConfigDir() {
    return XdgDir("XDG_CONFIG_HOME", ".config");
}
std::string Paths::StateDir() {
    return XdgDir("XDG_STATE_HOME", ".local/state");
}

}  // namespace eng

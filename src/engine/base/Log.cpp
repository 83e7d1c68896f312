/*
 * Builds the process-wide spdlog logger from a standard-error sink and, when a directory is given,
 * a file sink. Init installs it as spdlog's default, which the logging templates in the header
 * write to. The sink and path are kept in globals, so SetStderrLevel has no effect until Init has
 * run.
 */
#include "engine/base/Log.h"

#include <filesystem>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "BuildInfo.h"

namespace eng {
namespace {
std::string g_path;
std::shared_ptr<spdlog::sinks::sink> g_stderr;
}  // namespace

void Log::Init(const std::string& dir, bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    g_stderr = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // A silenced sink is still added, so SetStderrLevel can turn it on later.
    g_stderr->set_level(toStderr ? spdlog::level::warn : spdlog::level::off);
    sinks.push_back(g_stderr);
    g_path.clear();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string path = (std::filesystem::path(dir) / "drovask.log").string();
        // The run before keeps its log, so what happened before a crash can be read after the restart.
        if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
            // Set only once the file has opened; after a failure FilePath stays empty.
            g_path = path;
        } catch (const spdlog::spdlog_ex& e) {
            // The new logger doesn't exist yet, so the warning goes straight to the sink.
            g_stderr->log(spdlog::details::log_msg("drovask", spdlog::level::warn,
                                                   std::string("no log file: ") + e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("drovask", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    // Debug lines may sit in the buffer until a line of info or above flushes them.
    logger->flush_on(spdlog::level::info);
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    spdlog::set_default_logger(logger);
    spdlog::info("Drovask {} ({})", build::kVersion, build::kCommit);
}

const std::string& Log::FilePath() {
    return g_path;
}

void Log::SetStderrLevel(const std::string& level) {
    if (g_stderr) g_stderr->set_level(spdlog::level::from_str(level));
}

}  // namespace eng

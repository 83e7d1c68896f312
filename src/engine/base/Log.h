#pragma once
// The debug log: plain lines to standard error and to a file. Nothing reads it back.
#include <string>

#include <spdlog/spdlog.h>

namespace eng {

class Log {
public:
    /// Opens the log file drovask.log in dir (created when missing); the log of the run before becomes
    /// drovask.log.1. The first line names the version and commit. An empty dir logs to standard error
    /// only (commands that must not write anywhere).
    static void Init(const std::string& dir, bool toStderr = true);
    /// Where the file lives (empty before Init).
    static const std::string& FilePath();
    /// Minimum level on standard error ("info", "warn", "error", "off").
    static void SetStderrLevel(const std::string& level);

    template <class... A>
    static void Info(spdlog::format_string_t<A...> f, A&&... a) {
        spdlog::info(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warn(spdlog::format_string_t<A...> f, A&&... a) {
        spdlog::warn(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(spdlog::format_string_t<A...> f, A&&... a) {
        spdlog::error(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Debug(spdlog::format_string_t<A...> f, A&&... a) {
        spdlog::debug(f, std::forward<A>(a)...);
    }
};

}  // namespace eng

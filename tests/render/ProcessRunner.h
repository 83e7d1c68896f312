#pragma once
// Running the real program and the desktop tools from tests: spawn with an environment, read standard
// output line by line with a deadline, wait with a deadline, kill on the way out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace testproc {

/// The full path of a program on PATH, empty when there is none.
inline std::string Which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= p.size();) {
        size_t end = p.find(':', at);
        if (end == std::string::npos) end = p.size();
        std::filesystem::path f = std::filesystem::path(p.substr(at, end - at)) / name;
        if (!f.empty() && access(f.c_str(), X_OK) == 0) return f.string();
        at = end + 1;
    }
    return {};
}

/// A temporary directory removed with its contents at the end of the scope.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "drovask-test-XXXXXX").string();
        if (mkdtemp(t.data())) path = t;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class Process {
public:
    /// Starts argv[0] (a path) with the current environment plus `env`; standard output is piped.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {}) {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            std::string kv = *e;
            size_t eq = kv.find('=');
            if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        for (auto& [k, v] : env) {
            if (v.empty())
                all.erase(k);
            else
                all[k] = v;
        }
        std::vector<std::string> envs;
        for (auto& [k, v] : all) envs.push_back(k + "=" + v);
        std::vector<char*> cargv, cenv;
        for (auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
        cargv.push_back(nullptr);
        for (auto& e : envs) cenv.push_back(const_cast<char*>(e.c_str()));
        cenv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        if (posix_spawn(&pid_, argv[0].c_str(), &fa, nullptr, cargv.data(), cenv.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Process() {
        if (pid_ > 0 && !exited_) {
            // Asked first, so a server can remove its lock and socket; forced when it does not go.
            kill(pid_, SIGTERM);
            if (Wait(2) < 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (out_ >= 0) close(out_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    /// The next line of standard output, or false when none came within the time.
    bool ReadLine(std::string& line, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) {
                if (n == 0) return false;  // closed
                continue;
            }
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    /// Waits for the exit; the exit code, or -1 when it did not end within the time (it is then killed).
    /// `usage` gets what it used.
    int Wait(double seconds, struct rusage* usage = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t r = wait4(pid_, &status, WNOHANG, usage);
            if (r == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

/// Runs a command to its end and returns its exit code (standard output is dropped).
inline int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
               double seconds = 120) {
    Process p(argv, env);
    if (!p.started()) return -1;
    std::string line;
    while (p.ReadLine(line, seconds)) {
    }
    return p.Wait(seconds);
}

}  // namespace testproc

#pragma once
// Running the real drovask binary from tests: arguments, standard input, captured output and exit code,
// optionally as an unprivileged user (so a read-only directory is read-only even when the suite runs as
// root), and a long-running child that can be talked to line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace program {

struct Result {
    int exitCode = -1;
    std::string out, err;
};

/// A started program with pipes to its standard input, output and error.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, bool unprivileged = false) {
        int in[2], out[2], err[2];
        if (pipe(in) || pipe(out) || pipe(err)) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
    }
    ~Child() {
        CloseInput();
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    void Send(const std::string& text) {
        if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) CloseInput();
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    /// The next line of standard output, or false when none came within the time.
    bool ReadLine(std::string& line, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (size_t nl = out.find('\n'); nl != std::string::npos) {
                line = out.substr(0, nl);
                out.erase(0, nl + 1);
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Pump(static_cast<int>(left.count()))) return false;
        }
    }
    /// Waits for the end (killing it after the time) and gives what it wrote.
    Result Finish(double seconds) {
        CloseInput();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            Pump(20);
        }
        exited_ = true;
        while (Pump(0)) {
        }
        Result r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = out;
        r.err = err;
        return r;
    }

    std::string out, err;

private:
    // Reads what is there (waiting up to ms for something); false when nothing came.
    bool Pump(int ms) {
        pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (poll(p, 2, ms) <= 0) return false;
        bool got = false;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(p[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? out : err).append(buf, static_cast<size_t>(n));
                got = true;
            }
        }
        return got;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool exited_ = false;
};

/// Runs the program to its end with `input` on standard input.
inline Result Run(const std::vector<std::string>& argv, const std::string& input = "",
                  bool unprivileged = false, double seconds = 120) {
    Child c(argv, unprivileged);
    c.Send(input);
    return c.Finish(seconds);
}

}  // namespace program

#include "engine/storage/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {

// "process 1234 (drovask console)", from the pid the holder wrote and what the system says of it.
std::string Holder(const std::string& file) {
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return "another process";
    std::string text = "process " + std::to_string(pid);
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string args, arg;
    while (std::getline(cmdline, arg, '\0') && args.size() < 80)
        args += (args.empty() ? std::filesystem::path(arg).filename().string() : " " + arg);
    if (!args.empty()) text += " (" + args + ")";
    return text;
}

}  // namespace

DirectoryLock::Result DirectoryLock::Acquire(const std::string& dir, std::unique_ptr<DirectoryLock>& out,
                                             std::string& why) {
    const std::string file = (std::filesystem::path(dir) / kFileName).string();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = file + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) {
            why = file + ": " + std::strerror(err);
            return Result::Failed;
        }
        why = Holder(file);
        return Result::Held;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second process is poorer.
    }
    out.reset(new DirectoryLock(fd));
    return Result::Taken;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace eng

#pragma once
// An exclusive lock on a directory, held for the life of the object: the file drovask.lock in it, locked
// with flock(2), so the kernel lets go of it however the process ends. The holder writes its process id
// into the file, for the message a second process gives.
#include <memory>
#include <string>

namespace eng {

class DirectoryLock {
public:
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    enum class Result { Taken, Held, Failed };
    /// Takes the lock of dir. Held: another process has it, and `why` names that process. Failed: the
    /// lock file cannot be made (`why` says why). Neither changes anything in the directory.
    static Result Acquire(const std::string& dir, std::unique_ptr<DirectoryLock>& out, std::string& why);

    static constexpr const char* kFileName = "drovask.lock";

private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng

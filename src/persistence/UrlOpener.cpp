/*
 * Hands an address to the desktop's opener program once it passes the http(s) check, then leaves a
 * detached thread to collect the child's exit status. Open runs IsWebAddress first, so a refused
 * address never reaches the spawn. A true result means that the program was started, not that a
 * page appeared.
 */
#include "persistence/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

bool UrlOpener::IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("https://") && !starts("http://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        eng::Log::Warn("not opening {}: only http and https addresses are opened", url);
        return false;
    }
    std::string prog = program;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below is built from rc and not
    // from errno.
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        eng::Log::Error("could not start {} for {}: {}", prog, url, std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; EINTR therefore means
        // waiting again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    eng::Log::Info("opened {}", url);
    return true;
}

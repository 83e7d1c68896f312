#pragma once
// Opens a web page with the desktop's URL opener. The address is passed as the program's one argument,
// never through a shell, and only http(s) addresses are opened, so no address can start an option or a
// command.
#include <string>

#include "persistence/PersistenceSettings.h"

class UrlOpener {
public:
    /// The opener program, looked up in PATH (a setting).
    static inline std::string program = PersistenceSettings{}.urlOpener;

    /// Starts the opener for url and returns at once; false (and a log line) when the address is not
    /// an http(s) address or the program cannot be started.
    static bool Open(const std::string& url);
    static bool IsWebAddress(const std::string& url);
};

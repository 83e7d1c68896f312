#pragma once
// Where the program finds its content and keeps its data, settings and log.
#include <string>

namespace eng {

class Paths {
public:
    /// A file under the content folder: $DROVASK_CONTENT_DIR, else next to the installed or built
    /// binary, else the source tree's content/.
    static std::string Content(const std::string& relative);
    static std::string ContentDir();
    /// The data directory (--data-dir, else $XDG_DATA_HOME/drovask, else ~/.local/share/drovask).
    static const std::string& DataDir();
    static void SetDataDir(const std::string& dir);
    /// $XDG_CONFIG_HOME/drovask (settings files).
    static std::string ConfigDir();
    /// $XDG_STATE_HOME/drovask (the debug log).
    static std::string StateDir();
    /// The default data directory from the environment.
    static std::string DefaultDataDir();
};

}  // namespace eng

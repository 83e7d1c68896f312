#pragma once
// The check before a screen leads to another scene: a scene that cannot be loaded is refused before
// anything is hidden, paused, saved or spent, and the player is told on the canvas in view, so a wrong
// name never leaves them on a screen that takes no input.
#include <string>

class SceneRequest {
public:
    /// What the player reads when a scene cannot be opened.
    static constexpr const char* kMessage = "This screen can't be opened right now";

    /// True when the running engine can load `name`; otherwise the message and a log line, false.
    static bool Allowed(const std::string& name);
};

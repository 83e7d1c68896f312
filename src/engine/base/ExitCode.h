#pragma once
// Exit codes shared by every command of the program (the window, the screenshot, the console, saves).

/// What a command returns to the shell.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,
    kExitUsage = 2,
    kExitStorage = 3,
    /// 4 is start-up stopping on a save it cannot read (InitScript::kExitUnreadableSave).
    /// Another process holds the data directory.
    kExitDataDirInUse = 5,
};

#pragma once
namespace eng {
class Console;
}
/// Registers PlayerPrefsSafe, DailyRewards, InitScript, the record types (SaveData and its entries),
/// PlayerStats.SaveProgress / LoadProgress, and the `save` command:
///   save                 saves the progress now
///   save export          the stored record (Base64)
///   save decode          the stored record as JSON
///   save backups         the backups, newest first
void RegisterPersistenceConsole(eng::Console& c);

#pragma once
namespace eng {
class Console;
}
/// Registers SceneDirector, PlayerControls, Enemy, PlayerBullet and the pickups with the console.
void RegisterBattleConsole(eng::Console& c);

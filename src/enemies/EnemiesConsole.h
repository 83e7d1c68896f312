#pragma once
namespace eng {
class Console;
}
/// Registers the zombie brain, its attacker and relays, and the spawning, gate and furniture classes of a
/// battle level. Zombies are reached as "@zombies/N" (the N-th enemy the director registered), health bars
/// as "@healthBars/N" (scene order); the spawner, wave director, door points, gate and camera of the
/// current level are singletons.
void RegisterEnemiesConsole(eng::Console& c);

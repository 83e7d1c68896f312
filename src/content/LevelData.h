#pragma once
// A level file (content/levels/<name>.json) as checked data: the floor, walls ("Wall") and props ("Env")
// as boxes, the hero's start, the gate, the placed enemies with their agro groups and friend lists, the
// door points and values of the wave director, a boss fight's reinforcements, and the smoke zone at the
// start.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Math.h"

class EnemyKinds;

struct LevelBox {
    std::string name;
    /// Centre on the ground plane (x, z); the box stands on the floor.
    eng::Vec2 center;
    /// Full extents along its own x, y (height) and z.
    eng::Vec3 size;
    /// Turn about the vertical axis in degrees.
    float yaw = 0;
};

struct LevelEnemy {
    std::string kind;
    eng::Vec2 position;
    float yaw = 180;
    /// Agro group number; 0 for none.
    int group = 0;
    /// Indices (in the level's enemy list) of the zombies that notice the hero together with this one.
    std::vector<int> friends;
};

struct LevelWaves {
    std::vector<eng::Vec2> doors;
    int minEnemiesPerWave = 2;
    int maxEnemiesPerWave = 4;
    float timeBetweenWaves = 10;
    float firstWaveDelay = 3;
    float timeBetweenEmenyInWave = 1.1f;
    /// Enemy kinds; entries 0 and 2 are spawned.
    std::vector<std::string> enemiesToSpawn;
};

/// The soldier boss's reinforcements: a zombie dropped at one of the points every spawnTime (+ 3) seconds.
struct LevelReinforcements {
    std::vector<eng::Vec2> spawnPoints;
    std::string enemyToSpawn;
    float spawnTime = 12;
    /// Without it a drop waits until at most two enemies are alive.
    bool spawnFromStart = true;
};

struct LevelGate {
    eng::Vec2 position;
    float width = 4;
    float depth = 1;
    float height = 3;
    float yaw = 0;
};

struct LevelZone {
    eng::Vec2 center;
    eng::Vec2 size;
};

struct LevelData {
    std::string name;
    eng::Vec2 floorMin, floorMax;
    eng::Vec2 heroPosition;
    float heroYaw = 0;
    LevelGate gate;
    std::vector<LevelBox> walls;
    std::vector<LevelBox> props;
    std::vector<LevelEnemy> enemies;
    std::optional<LevelWaves> waves;
    std::optional<LevelReinforcements> reinforcements;
    std::optional<LevelZone> smokeZone;

    /// Parses and checks a level document against the enemy kinds; ContentError naming the file and field.
    static LevelData Parse(const eng::Json& doc, const std::string& shownName, const EnemyKinds& kinds);
    /// Reads content/levels/<name>.json (or the file at `path` when given).
    static LevelData Load(const std::string& name, const EnemyKinds& kinds, const std::string& path = "");
    /// Whether a ground point lies inside any wall or prop, grown by margin.
    bool Blocked(eng::Vec2 p, float margin = 0) const;
};

/// Whether a ground point lies inside a (turned) box grown by margin.
bool InsideBox(const LevelBox& b, eng::Vec2 p, float margin = 0);

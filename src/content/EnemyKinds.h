#pragma once
// The enemy kinds of content/enemies.json: base health, the brain's tuning, the body, the attacker, skins,
// sounds, looks and the animator whose clip lengths and event times give each kind its attack rhythm.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"

class ZombieMeele;

/// The per-kind values of the zombie brain, as the fields they set.
struct ZombieTuning {
    std::vector<std::pair<float ZombieMeele::*, float>> numbers;
    std::vector<std::pair<bool ZombieMeele::*, bool>> flags;

    void ApplyTo(ZombieMeele& zm) const;
};

struct EnemyKind {
    std::string name;
    /// Base health before the level's scaling.
    float health = 100;
    /// Capsule radius and height; mass of the body.
    float radius = 0.45f;
    float height = 1.8f;
    float mass = 1;
    /// Linear damping of the body: a push from the hero or a neighbour dies out instead of carrying the
    /// zombie against the way its agent walks.
    float drag = 8;
    ZombieTuning zombie;
    /// "MeleeAttacker" (the only attacker for now).
    std::string attacker = "MeleeAttacker";
    float meeleRadiusAttackCoeff = 1;
    std::vector<std::string> heads;
    std::vector<std::string> bodies;
    std::string dieSound, hitSound, attackSound;
    /// The skin colour of its look; clear: the look's own.
    eng::Color color = eng::Color::Clear();
    /// Size of the figure against a man's.
    float scale = 1;
    std::shared_ptr<const eng::AnimatorController> animator;
};

class EnemyKinds {
public:
    /// Parses and checks a kinds document; ContentError naming `shownName` and the field on any fault.
    static EnemyKinds Parse(const eng::Json& doc, const std::string& shownName);
    /// Reads a kinds file.
    static EnemyKinds Load(const std::string& path, const std::string& shownName = "enemies.json");
    /// The kinds of the content folder, read on first use.
    static const EnemyKinds& Default();

    const EnemyKind* Find(const std::string& name) const;
    const std::map<std::string, EnemyKind>& all() const { return kinds_; }

private:
    std::map<std::string, EnemyKind> kinds_;
};

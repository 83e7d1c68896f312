#pragma once
// The built-in player: drives the virtual joystick of a battle level the way a person would. It reads
// only what a player sees on the screen — where the hero and the zombies are and how they move, which
// zombies still show a health bar, which one carries the hero's target marker, the walls, the open gate,
// the "GO" of the fight — and the range of the weapon in hand. It walks along the navigation mesh towards the
// fight, stands and lets the hero shoot when a zombie is in range and in sight, backs off from melee zombies
// that come close, slips through the widest gap when surrounded, and walks to the gate once it opens. It
// reads the telegraphs a player sees: it steps out of acid and fire and off the marks where throws will
// land, sidesteps shots and the hook coming at it, breaks a sniper's line when the laser is on it, and keeps
// the hook boss at arm's length — and goes on shooting all the while.
//
// Every level scene carries one (object "Bot"); it steers only while Bot::enabled is set.
#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {
class Console;
class NavMesh;
}  // namespace eng
class PlayerControls;

class Bot : public eng::Component {
public:
    /// The bot drives the joystick of every level scene while set (console "bot on|off", --autoplay).
    static inline bool enabled = false;

    /// Seconds between decisions; the stick holds in between.
    float decisionInterval = 0.1f;
    /// Zombies closer than this (or this close within 0.7 s at their speed) are backed away from.
    float dangerRadius = 2.8f;
    /// The distance kept to the nearest zombie while shooting.
    float keepDistance = 5.f;

    /// The stick the bot holds now (x right, y up = the level's +z).
    eng::Vec2 stick() const { return stick_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Seen {
        eng::Vec3 position;
        eng::Vec3 velocity;
    };
    /// A circle on the floor to keep out of (a pool, where a throw lands, a charge about to go).
    struct Hazard {
        eng::Vec3 centre;
        float radius;
    };
    /// A thing flying at the hero: where it is and where it goes.
    struct Incoming {
        eng::Vec3 position;
        eng::Vec3 velocity;
    };
    /// What the screen shows besides the zombies: hazards, shots and the hook in flight, lasers on the hero.
    void LookAround(const PlayerControls& hero);
    /// How deep a floor point lies in the hazards (0: outside all of them, with a step's margin).
    float HazardAt(eng::Vec3 p) const;
    /// A stick away from hazards, fire and lasers, or none when nothing threatens.
    bool Evade(eng::Vec3 hero, float range, eng::Vec2& stick) const;
    /// The best open step among the 16 directions by a score (lower is better); false when all are blocked.
    template <class Score>
    bool BestStep(eng::Vec3 hero, Score&& score, eng::Vec3& dir) const;
    bool CoverFrom(eng::Vec3 shooter, eng::Vec3 p) const;
    eng::Vec2 Decide(PlayerControls& hero);
    /// Taps away an advertisement or a start-of-level offer that is up; true when it tapped one.
    bool DismissScreens();
    bool OnMesh(eng::Vec3 p) const;
    int OpenDirections(eng::Vec3 p) const;
    eng::Vec2 TowardsAlongMesh(eng::Vec3 from, eng::Vec3 target) const;
    eng::Vec2 AwayFrom(eng::Vec3 hero, float range, bool mild) const;

    eng::Vec2 stick_{};
    bool driving_ = false;
    float nextDecision_ = 0;
    std::map<const void*, Seen> seen_;
    eng::Vec3 lastHeroPos_{};
    float stuckSince_ = -1;
    float nextDismiss_ = 0;
    float unstickUntil_ = 0;
    eng::Vec2 unstickDir_{};
    /// The scene's navigation mesh (a service the scene owns).
    eng::NavMesh* nav_ = nullptr;
    std::vector<Hazard> hazards_;
    std::vector<Incoming> incoming_;
    /// Where each laser on the hero comes from.
    std::vector<eng::Vec3> lasers_;
    /// Where the hook bosses stand.
    std::vector<eng::Vec3> hookBosses_;
};

/// Registers the console command "bot on|off" (no argument: whether it drives).
void RegisterBotConsole(eng::Console& c);

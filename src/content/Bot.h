#pragma once
// The built-in player: drives the virtual joystick of a battle level the way a person would. It reads
// only what a player sees on the screen — where the hero and the zombies are and how they move, which
// zombies still show a health bar, which one carries the hero's target marker, the walls, the open gate,
// the "GO" of the fight — and the range of the weapon in hand. It walks along the navigation mesh towards the
// fight, stands and lets the hero shoot when a zombie is in range and in sight, backs off from melee zombies
// that come close, slips through the widest gap when surrounded, and walks to the gate once it opens.
//
// Every level scene carries one (object "Bot"); it steers only while Bot::enabled is set.
#include <map>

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
};

/// Registers the console command "bot on|off" (no argument: whether it drives).
void RegisterBotConsole(eng::Console& c);

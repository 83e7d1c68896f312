#pragma once
// How a game object looks in the world: a key into the looks data (content/render/looks.json, "looks")
// and the state that look needs. Templates attach it; game code changes its state where the game's
// state changes (a death, a revival, a weapon equipped, a drop's grade) and never draws. The renderer
// reads it every frame and knows nothing of the game class beside it.
//
// A new enemy kind gets its look in two steps:
//   1. A look entry in content/render/looks.json under "looks", keyed by the kind's name, e.g.
//        "crawler": {"base": "zombie", "shape": "runner", "body": "#5a3a2a", "scale": 0.8}
//      "shape" picks the figure (hero, walker, runner, heavy, shield, spitter, boss); "base" takes the
//      fields it does not set from another look. A kind without an entry is drawn with the look the data
//      names as "fallback".
//   2. The kind's template attaches a Visual with that key. content/EnemyTemplates.cpp already does it
//      for every kind of content/enemies.json (look = the kind's name, tint = its look colour, scale = its
//      size, the fall as long as its death clip asks):
//        auto& v = root.AddComponent<eng::Visual>(kind.name);
//        v.tint = kind.color;
//        v.fallSeconds = BattleTemplates::FallSeconds(*kind.animator);
//      A kind built by a template of its own does the same. Enemy::hit calls SetDown(true) when it dies.
// Effects are ParticleSystem components with a look key; aiming and laser lines are LineRenderers;
// texts over the floor are WorldLabels.
#include <string>
#include <utility>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class Visual : public Component {
public:
    Visual() = default;
    explicit Visual(std::string lookKey) : look(std::move(lookKey)) {}

    /// The entry of the looks data this object is drawn with.
    std::string look;
    /// A variant the look's data names (a drop's grade: "gray" ... "orange"); empty for the plain look.
    std::string variant;
    /// Replaces the look's main colour (a zombie kind's skin) while its alpha is above 0.
    Color tint = Color::Clear();
    /// Size against the look's own (1 = as the data draws it).
    float scale = 1;
    /// Strength of the glow on the floor under it: 0 none, 1 the look's.
    float glow = 0;
    /// What the figure holds in its hands ("automat", "shotgun", "snipe", "pistol"); empty for nothing.
    std::string held;
    /// A protective bubble around the figure (the hero's shield after a revival).
    bool shielded = false;
    /// Lies on the floor where it landed (a drop bobs there).
    bool grounded = false;
    /// Seconds of game time a fall takes from standing to lying.
    float fallSeconds = 0.75f;

    /// A death (true) or a revival (false): the figure tips over, or stands at once.
    void SetDown(bool down);
    bool down() const { return down_; }
    /// How far the figure has fallen: 0 standing, 1 lying.
    float fall() const;

private:
    bool down_ = false;
    float downSince_ = 0;
};

}  // namespace eng

#pragma once
// The battle's own templates: the hero (from content/hero.json), its projectile, the damage number, the
// drops and the heal-kit pickup, and the director's object. The level builders call these.
#include <functional>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/core/Scene.h"

class PlayerControls;
class SceneDirector;
namespace eng {
class AnimatorController;
}

namespace BattleTemplates {
/// How long a figure with this animator takes to fall when it dies: down once 5/8 of its "death" clip
/// has played (at once when it has no such state).
float FallSeconds(const eng::AnimatorController& c);
/// The hero template data (content/hero.json, read once). Throws std::runtime_error naming the file and
/// the field when it is unusable.
const eng::Json& HeroData();
/// Checks hero template data; throws std::runtime_error("<source>: <field>: ...") for a bad field.
void ValidateHeroData(const eng::Json& j, const std::string& source);

/// Builds the hero at pos in the current scene: tag "Player", body, capsule, animator with the attack
/// clips of every weapon, health bar, muzzle points, effects and sounds.
PlayerControls& CreateHero(eng::Scene& scene, eng::Vec3 pos);
eng::Template PlayerBulletTemplate();
eng::Template DamageNumberTemplate();
eng::Template ItemDropTemplate();
eng::Template CoinsDropTemplate();
eng::Template HealKitDropTemplate();
eng::Template ImpactTemplate();

/// The director's object ("SceneDirector"); add the Spawner to `prepare` before the director joins.
/// Call it after everything else of the level is built.
SceneDirector& CreateSceneDirector(eng::Scene& scene,
                                   const std::function<void(eng::GameObject&)>& prepare = nullptr);
}  // namespace BattleTemplates

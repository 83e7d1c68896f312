#include "content/Bot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "battle/Enemy.h"
#include "battle/GateControllerSoviet.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "enemies/AcidZone.h"
#include "enemies/FatBossZM.h"
#include "enemies/GrenadeBullet.h"
#include "enemies/SniperShot.h"
#include "enemies/TntBullet.h"
#include "engine/base/Random.h"
#include "engine/console/Console.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "services/AdsProvider.h"
#include "services/Services.h"

namespace {

constexpr int kDirections = 16;

eng::Vec3 Flat(eng::Vec3 p) {
    return {p.x, 0, p.z};
}

eng::Vec3 Direction(int i) {
    float a = static_cast<float>(i) * 2.f * eng::kPi / kDirections;
    return {std::sin(a), 0, std::cos(a)};
}

eng::Vec2 Stick(eng::Vec3 dir) {
    return eng::Vec2{dir.x, dir.z}.Normalized();
}

struct Zombie {
    eng::Vec3 position;
    eng::Vec3 velocity;
    float distance;
    bool marked;
};

}  // namespace

void Bot::OnDestroy() {
    if (driving_) eng::Input::SetBotStick(std::nullopt);
}

void Bot::Update() {
    if (!enabled) {
        if (driving_) eng::Input::SetBotStick(std::nullopt);
        driving_ = false;
        return;
    }
    driving_ = true;
    nav_ = gameObject().scene().FindService<eng::NavMesh>();
    PlayerControls* hero = gameObject().scene().FindObjectOfType<PlayerControls>();
    // Screens are tapped on real time: an advertisement stops game time.
    if (eng::Time::unscaledTime() >= nextDismiss_) {
        nextDismiss_ = eng::Time::unscaledTime() + 0.5f;
        DismissScreens();
    }
    const float now = eng::Time::time();
    if (!hero || !hero->isAlive()) {
        stick_ = {};
    } else if (now >= nextDecision_) {
        nextDecision_ = now + decisionInterval;
        stick_ = Decide(*hero);
    }
    eng::Input::SetBotStick(stick_);
}

bool Bot::DismissScreens() {
    eng::UiSystem* ui = eng::UiSystem::Current();
    if (!ui) return false;
    // Before the "GO" only: the offers that stand between the level's start and the fight. The screens
    // of the fight's end (results, wheel, death) are answered by their own bot.
    const SceneDirector* dir = SceneDirector::Instance.Get();
    const bool beforeFight = dir && !dir->isMonsterAgred && !dir->levelFinished;
    // An ad is watched to its end: a rewarded one closed early would forfeit what the player asked for.
    const AdCard* card = Services::ads().card();
    const bool adRunning = card && !card->countdownDone();
    for (eng::Button* b : gameObject().scene().FindObjectsOfType<eng::Button>()) {
        // The advertisement card's close button, or the "No" of an offer.
        const std::string& name = b->gameObject().name;
        if (name != "CloseButton" && !(beforeFight && name == "noButton")) continue;
        if (name == "CloseButton" && adRunning) continue;
        if (!b->IsInteractable()) continue;
        auto* rect = b->GetComponent<eng::RectTransform>();
        ui->Tap(b->gameObject(), rect ? rect->ScreenRect().center() : eng::Vec2{});
        return true;
    }
    return false;
}

bool Bot::OnMesh(eng::Vec3 p) const {
    if (!nav_ || !nav_->built()) return true;
    eng::Vec3 hit;
    return nav_->SamplePosition(p, 0.3f, &hit) && (Flat(hit) - Flat(p)).SqrLength() < 0.04f;
}

int Bot::OpenDirections(eng::Vec3 p) const {
    int open = 0;
    for (int i = 0; i < 8; ++i)
        if (OnMesh(p + Direction(i * 2) * 2.2f)) ++open;
    return open;
}

eng::Vec2 Bot::TowardsAlongMesh(eng::Vec3 from, eng::Vec3 target) const {
    eng::Vec3 straight = Flat(target) - Flat(from);
    if (!nav_ || !nav_->built() || straight.SqrLength() < 1.f) return Stick(straight);
    // Downhill on the path length: the step that shortens the way over the mesh the most.
    float best = std::numeric_limits<float>::max();
    eng::Vec3 bestDir = straight.Normalized();
    for (int i = 0; i < kDirections; ++i) {
        eng::Vec3 p = from + Direction(i) * 1.2f;
        if (!OnMesh(p) || !OnMesh(from + Direction(i) * 0.6f)) continue;
        float len = nav_->PathLength(p, target);
        if (len < 0) continue;
        len += HazardAt(p) * 20;  // around a pool, not through it
        if (len < best) {
            best = len;
            bestDir = Direction(i);
        }
    }
    return Stick(bestDir);
}

eng::Vec2 Bot::AwayFrom(eng::Vec3 hero, float range, bool mild) const {
    float bestScore = std::numeric_limits<float>::max();
    eng::Vec3 bestDir{};
    const eng::Vec3 current{stick_.x, 0, stick_.y};
    for (int i = -1; i < kDirections; ++i) {
        // i = -1 is standing still; the others look one and two strides ahead.
        eng::Vec3 dir = i < 0 ? eng::Vec3{} : Direction(i);
        for (float step : {1.2f, 2.4f}) {
            eng::Vec3 p = hero + dir * step;
            if (i >= 0 && (!OnMesh(p) || !OnMesh(hero + dir * (step / 2)))) continue;
            float danger = 0, nearest = std::numeric_limits<float>::max();
            for (const auto& [key, z] : seen_) {
                eng::Vec3 ahead = Flat(z.position + z.velocity * 0.4f);
                float d = std::max(0.35f, (ahead - p).Length());
                nearest = std::min(nearest, d);
                if (d < 10.f) danger += 1.f / (d * d);
            }
            // Open ground to keep running on beats a corner; staying in range keeps the hero shooting;
            // holding the course keeps it from dithering between two equal ways out.
            float cramped = static_cast<float>(8 - OpenDirections(p)) / 8.f;
            float score = danger + cramped * (mild ? 0.15f : 0.8f) + HazardAt(p) * 4;
            if (nearest > range * 0.9f) score += 0.2f;
            if (i >= 0 && current.SqrLength() > 0) score += 0.04f * (1 - eng::Vec3::Dot(dir, current));
            if (score < bestScore) {
                bestScore = score;
                bestDir = dir;
            }
            if (i < 0) break;
        }
    }
    return bestDir.SqrLength() > 0 ? Stick(bestDir) : eng::Vec2{};
}

void Bot::LookAround(const PlayerControls& hero) {
    eng::Scene& scene = gameObject().scene();
    const eng::Vec3 h = Flat(hero.transform().position());
    hazards_.clear();
    incoming_.clear();
    lasers_.clear();
    hookBosses_.clear();
    // Pools show their size; a thrown thing shows where it comes down; a charge on the floor blinks.
    for (AcidZone* z : scene.FindObjectsOfType<AcidZone>())
        if (!z->destroying) hazards_.push_back({Flat(z->transform().position()), z->zoneCalculatedRadius});
    for (GrenadeBullet* g : scene.FindObjectsOfType<GrenadeBullet>()) {
        const float r = g->markerRadius > 0 ? g->markerRadius : g->radius;
        if (g->marker) hazards_.push_back({Flat(g->marker->transform().position()), r});
        if (auto* tnt = dynamic_cast<TntBullet*>(g); tnt && !tnt->isFllying)
            hazards_.push_back({Flat(tnt->transform().position()), tnt->radius});
    }
    for (PlayerBullet* b : scene.FindObjectsOfType<PlayerBullet>()) {
        if (b->shooterTag != "Enemy" || !b->rb) continue;
        const eng::Vec3 v = Flat(b->rb->velocity());
        const eng::Vec3 p = Flat(b->transform().position());
        if (v.SqrLength() > 1 && (h - p).SqrLength() < 14 * 14) incoming_.push_back({p, v});
    }
    for (SniperShot* s : scene.FindObjectsOfType<SniperShot>())
        if (s->laserLineRenderer && s->laserLineRenderer->enabled() &&
            (Flat(s->laserLineRenderer->points[1]) - h).SqrLength() < 1.0f)
            lasers_.push_back(Flat(s->transform().position()));
    for (FatBossZM* b : scene.FindObjectsOfType<FatBossZM>()) {
        if (!b->IsAlive()) continue;
        hookBosses_.push_back(Flat(b->transform().position()));
        // The hook in flight, seen as the chain: a thing flying at the hero like a shot.
        if (b->chainLine && b->chainLine->enabled() && !b->hookIsReversing)
            incoming_.push_back({Flat(b->currentHookPosition), b->normalizedHookDirection * b->hookSpeed});
    }
}

float Bot::HazardAt(eng::Vec3 p) const {
    float worst = 0;
    for (const Hazard& z : hazards_) {
        const float reach = z.radius + 0.8f;  // the hero's width and a step's margin
        const float d = (Flat(p) - z.centre).Length();
        if (d < reach) worst = std::max(worst, 1 - d / reach + 0.25f);
    }
    return worst;
}

bool Bot::CoverFrom(eng::Vec3 shooter, eng::Vec3 p) const {
    eng::Vec3 from{shooter.x, 1.3f, shooter.z}, to{p.x, 1.3f, p.z};
    const eng::Vec3 d = to - from;
    const float len = d.Length();
    if (len < 0.1f) return false;
    for (const eng::RaycastHit& hit : eng::PhysicsWorld::Current().RaycastAll(
             from, d / len, len, eng::kAllLayers, eng::QueryTriggers::Ignore))
        if (hit.gameObject && (hit.gameObject->CompareTag("Wall") || hit.gameObject->CompareTag("Env")))
            return true;
    return false;
}

template <class Score>
bool Bot::BestStep(eng::Vec3 hero, Score&& score, eng::Vec3& dir) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (int i = 0; i < kDirections; ++i) {
        const eng::Vec3 d = Direction(i);
        const eng::Vec3 p = hero + d * 1.4f;
        if (!OnMesh(p) || !OnMesh(hero + d * 0.7f)) continue;
        // Whatever it steps away from, a corner is the worst place to end up in.
        const float cramped = static_cast<float>(8 - OpenDirections(hero + d * 2.8f)) / 8.f;
        const float s = score(d, p) + cramped * 0.8f;
        if (s < best) {
            best = s;
            dir = d;
            found = true;
        }
    }
    return found;
}

bool Bot::Evade(eng::Vec3 h, float range, eng::Vec2& stick) const {
    const eng::Vec3 current{stick_.x, 0, stick_.y};
    auto crowd = [&](eng::Vec3 p) {
        float danger = 0;
        for (const auto& [key, z] : seen_) {
            const float d = std::max(0.35f, (Flat(z.position) - p).Length());
            if (d < 6) danger += 1 / (d * d);
        }
        return danger;
    };
    auto keep = [&](eng::Vec3 d) {
        return current.SqrLength() > 0 ? 0.05f * (1 - eng::Vec3::Dot(d, current)) : 0;
    };
    eng::Vec3 dir;
    // Standing in acid or fire, or on the mark of a throw: the quickest way out that leads into no other.
    if (HazardAt(h) > 0) {
        if (BestStep(
                h,
                [&](eng::Vec3 d, eng::Vec3 p) {
                    return HazardAt(p) * 4 + HazardAt(h + d * 2.8f) * 2 + crowd(p) * 0.5f + keep(d);
                },
                dir)) {
            stick = Stick(dir);
            return true;
        }
    }
    // A shot or the hook about to arrive, seen early enough to react (a quarter of a second): a step across
    // its path.
    for (const Incoming& in : incoming_) {
        const eng::Vec3 v = in.velocity;
        const float speed = v.Length();
        const eng::Vec3 rel = h - in.position;
        const float t = eng::Vec3::Dot(rel, v) / (speed * speed);
        if (t < 0.25f || t > 0.9f) continue;
        const eng::Vec3 miss = rel - v * t;
        if (miss.Length() > 1.0f) continue;
        const eng::Vec3 across = eng::Vec3{-v.z, 0, v.x} / speed;
        if (BestStep(
                h,
                [&](eng::Vec3 d, eng::Vec3 p) {
                    return -std::fabs(eng::Vec3::Dot(d, across)) + HazardAt(p) * 4 + crowd(p) * 0.3f +
                           keep(d);
                },
                dir)) {
            stick = Stick(dir);
            return true;
        }
    }
    // A laser on the hero: behind a wall or prop if one is near, else across the line so the shot misses.
    for (const eng::Vec3& sniper : lasers_) {
        const eng::Vec3 line = (h - sniper).Normalized();
        const eng::Vec3 across{-line.z, 0, line.x};
        if (BestStep(
                h,
                [&](eng::Vec3 d, eng::Vec3 p) {
                    const bool cover = CoverFrom(sniper, p) || CoverFrom(sniper, h + d * 2.8f);
                    return (cover ? -2.f : 0.f) - std::fabs(eng::Vec3::Dot(d, across)) + HazardAt(p) * 4 +
                           crowd(p) * 0.3f + keep(d);
                },
                dir)) {
            stick = Stick(dir);
            return true;
        }
    }
    // The hook boss drags whom it catches into its fists: stay beyond them, inside shooting range.
    for (const eng::Vec3& boss : hookBosses_) {
        const float d = (boss - h).Length();
        if (d > 5.5f) continue;
        if (BestStep(
                h,
                [&](eng::Vec3 dd, eng::Vec3 p) {
                    const float away = (p - boss).Length();
                    return -away * 0.5f + (away > range * 0.95f ? 1.f : 0.f) + HazardAt(p) * 4 +
                           crowd(p) * 0.5f + keep(dd);
                },
                dir)) {
            stick = Stick(dir);
            return true;
        }
    }
    return false;
}

eng::Vec2 Bot::Decide(PlayerControls& hero) {
    const float now = eng::Time::time();
    const eng::Vec3 h = Flat(hero.transform().position());
    const float range = hero.shootMaxDistance;

    // What is on the screen: the zombies that still show a health bar, and how they move.
    std::map<const void*, Seen> seenNow;
    std::vector<Zombie> zombies;
    for (eng::GameObject* go : gameObject().scene().FindGameObjectsWithTag("Enemy")) {
        auto* e = go->GetComponent<Enemy>();
        if (!e || !e->isAlive()) continue;
        eng::Vec3 p = Flat(go->transform().position());
        eng::Vec3 v{};
        if (auto it = seen_.find(go); it != seen_.end()) {
            float dt = decisionInterval > 0 ? decisionInterval : 0.1f;
            v = (p - it->second.position) / dt;
            if (v.SqrLength() > 100.f) v = {};
        }
        seenNow[go] = {p, v};
        // The marker under a zombie shows the hero's target: the hero is shooting at it.
        const bool marked = e->selectedSprite && e->selectedSprite->activeInHierarchy();
        zombies.push_back({p, v, (p - h).Length(), marked});
    }
    seen_ = std::move(seenNow);

    // Stuck on a corner: a short step to the side frees the hero.
    if (now < unstickUntil_) return unstickDir_;
    if (stick_.SqrLength() > 0 && (h - lastHeroPos_).SqrLength() < 0.0025f) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 0.8f) {
            stuckSince_ = -1;
            unstickUntil_ = now + 0.4f;
            eng::Vec3 d = Direction(eng::Random::Range(0, kDirections));
            unstickDir_ = Stick(d);
            lastHeroPos_ = h;
            return unstickDir_;
        }
    } else {
        stuckSince_ = -1;
    }
    lastHeroPos_ = h;

    LookAround(hero);
    if (eng::Vec2 evade; Evade(h, range, evade)) return evade;

    if (zombies.empty()) {
        // Level won: walk out through the gate once it stands open.
        auto* gate = gameObject().scene().FindObjectOfType<GateControllerSoviet>();
        if (gate && gate->opened && hero.canMove) return TowardsAlongMesh(h, gate->transform().position());
        return {};
    }
    SceneDirector* dir = SceneDirector::Instance.Get();
    if (dir && !dir->isMonsterAgred) return {};  // waiting for the "GO"

    const Zombie* nearest = &zombies.front();
    bool targetInSight = false;
    bool close = false;
    for (const Zombie& z : zombies) {
        if (z.distance < nearest->distance) nearest = &z;
        // Close: within reach soon, judged by how fast it comes (runners sooner than the heavy ones).
        float speed = std::max(1.5f, z.velocity.Length());
        if (z.distance < dangerRadius || (z.distance - 1.6f) / speed < 0.7f) close = true;
        if (z.marked) targetInSight = true;
    }
    if (close) return AwayFrom(h, range, false);
    if (targetInSight) return nearest->distance < keepDistance ? AwayFrom(h, range, true) : eng::Vec2{};

    // Nothing to shoot at: go to the zombie that is nearest along the mesh.
    eng::Vec3 target = nearest->position;
    if (nav_ && nav_->built()) {
        float best = std::numeric_limits<float>::max();
        for (const Zombie& z : zombies) {
            float len = nav_->PathLength(h, z.position);
            if (len >= 0 && len < best) {
                best = len;
                target = z.position;
            }
        }
    }
    return TowardsAlongMesh(h, target);
}

void RegisterBotConsole(eng::Console& c) {
    c.AddCommand("bot", [](const std::vector<std::string>& args) -> eng::Json {
        if (args.size() > 1) throw eng::ConsoleError("bot on|off");
        if (args.size() == 1) {
            if (args[0] == "on")
                Bot::enabled = true;
            else if (args[0] == "off")
                Bot::enabled = false;
            else
                throw eng::ConsoleError("bot on|off, not '" + args[0] + "'");
        }
        return Bot::enabled;
    });
}

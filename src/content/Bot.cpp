#include "content/Bot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "battle/Enemy.h"
#include "battle/GateControllerSoviet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "engine/base/Random.h"
#include "engine/console/Console.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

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
    for (eng::Button* b : gameObject().scene().FindObjectsOfType<eng::Button>()) {
        // The advertisement card's close button, or the "No" of an offer.
        const std::string& name = b->gameObject().name;
        if (name != "CloseButton" && !(beforeFight && name == "noButton")) continue;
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
            float score = danger + cramped * (mild ? 0.15f : 0.8f);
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

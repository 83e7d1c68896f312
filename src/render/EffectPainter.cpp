/*
 * Draws effects, floor shapes and glows by turning an object's position, its look and the clock
 * into balls, ellipses, rings and glows. Nothing is simulated or stored per particle: each
 * position is worked out afresh from the particle's index, the emitter's age or the global time,
 * and often a phase hashed from the object. A shape name without a branch draws nothing. The state
 * carried between calls is the reduced flag and the shake, which explosions raise and TakeShake
 * empties.
 */
#include "render/EffectPainter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"

using eng::Vec2;
using eng::Vec3;

bool EffectPainter::IsFlat(const std::string& shape) {
    // These are the five names Flat has a branch for, so a new floor shape has to be added in both
    // places.
    return shape == "portal" || shape == "smoke" || shape == "pool" || shape == "target" || shape == "marker";
}

void EffectPainter::Effect(const Projector& cam, eng::GameObject& go, const Look& look,
                           const eng::ParticleSystem* ps) {
    Painter& p_ = s_.painter();
    Vec3 p = go.transform().position();
    float s = look.scale;
    float t = ps ? ps->playTime() : 0;
    // The share of the emitter's duration that has passed, held within 0 to 1: an age of 0.5 in a
    // duration of 2 gives 0.25. Without an emitter, or with a duration of 0, it stays at 0.5, so
    // the look is drawn halfway through its course.
    float life = ps && ps->duration > 0 ? eng::Clamp01(t / ps->duration) : 0.5f;
    // Hashed from the object's address, so it stays the same from frame to frame while two objects
    // with the same look are turned differently.
    float seed = Hash01(&go) * 6.28f;
    const std::string& k = look.shape;
    int n = reduced_ ? 3 : 7;
    if (k == "flash") {
        Vec2 c;
        if (!cam.ToWindow(p, c)) return;
        float pr = 0.32f * s * cam.PixelsPerUnit(cam.ToView(p).z);
        if (!reduced_) p_.Glow(c, pr * 1.8f, pr * 1.8f, Fade(look.body, 0.85f));
        p_.Circle(c, pr * 0.5f, Rgba(255, 250, 225));
    } else if (k == "explosion") {
        // Takes the strongest jolt instead of a sum, so a cluster of explosions shakes no harder
        // than its biggest one. At scale 1 it asks for 0.12 at age 0, 0.09 at 0.1 and nothing from
        // 0.4 on.
        if (t < 0.4f) shake_ = std::max(shake_, 0.12f * s * (1 - t / 0.4f));
        // The square root makes the blast open fast and then slow down: at scale 1 the radius is
        // 0.6 at the start, already 1.7 at a quarter of its life, and 2.8 at the end.
        float r = (0.6f + 2.2f * std::sqrt(life)) * s;
        s_.FlatGlow(cam, {p.x, 0.03f, p.z}, r * 1.3f, Fade(look.accent, 1 - life));
        s_.Ball(cam, p + Vec3{0, 0.6f * s, 0}, r * 0.55f, Fade(look.body, 1 - life * 0.9f));
        s_.Ball(cam, p + Vec3{0, 0.7f * s, 0}, r * 0.3f, Fade(Rgba(255, 240, 180), 1 - life));
    } else if (k == "dust") {
        for (int i = 0; i < n; ++i) {
            // Steps of 2.4 radians, about 137.5 degrees, spread the puffs around the circle
            // without two of them landing in the same direction.
            float a = static_cast<float>(i) * 2.4f + seed;
            float d = (0.25f + life * 1.1f) * s;
            s_.Ball(cam, p + Vec3{std::cos(a) * d, 0.2f + life * 0.3f, std::sin(a) * d},
                    (0.22f + 0.3f * life) * s, Fade(look.body, (1 - life) * 0.6f));
        }
    } else if (k == "heal") {
        for (int i = 0; i < n; ++i) {
            float a = static_cast<float>(i) * 2.1f + seed;
            // Each ball runs 0.13 ahead of the one before and starts again at the bottom on
            // passing 1: at life 0.5 ball 4 is at 1.02, so 0.02. The fade is 1 - rise, so a ball
            // has vanished by the time it jumps back down.
            float rise = std::fmod(life + static_cast<float>(i) * 0.13f, 1.f);
            Vec3 c = p + Vec3{std::cos(a) * 0.45f, rise * 1.2f, std::sin(a) * 0.45f};
            s_.Ball(cam, c, 0.08f * s, Fade(look.body, 1 - rise));
        }
    } else if (k == "sparks" || k == "splash" || k == "coins") {
        // Coins use the full count, 7 or 3 when reduced; sparks and splashes use 4 or 2.
        for (int i = 0; i < (k == "coins" ? n : n / 2 + 1); ++i) {
            float a = static_cast<float>(i) * 0.9f + seed;
            float up = k == "coins" ? 1.6f : 0.6f;
            float d = life * (k == "coins" ? 0.9f : 0.5f);
            // The height is a parabola that peaks at life 0.7: a coin climbs from 0.2 to about
            // 0.98 above the object and has come down to 0.84 at the end.
            Vec3 c = p + Vec3{std::cos(a) * d, up * life * (1.4f - life) + 0.2f, std::sin(a) * d};
            // Small and many: they shrink away instead of fading, which keeps them opaque and cheap.
            Vec2 at;
            // Each particle is projected by itself, so one that cannot be placed in the window is
            // skipped and the others are still drawn.
            if (!cam.ToWindow(c, at)) continue;
            float pr =
                (k == "coins" ? 0.09f : 0.06f) * s * (1 - life * 0.75f) * cam.PixelsPerUnit(cam.ToView(c).z);
            p_.Ellipse(at, pr, pr, i % 2 ? look.body : look.accent, 6);
        }
    } else if (k == "flame") {
        // A jet of fire along the object's facing, widening and cooling as it goes.
        Vec3 fwd = go.transform().forward();
        // The jet stays level even if the object is pitched. Normalizing after y is dropped keeps
        // its length at reach.
        fwd.y = 0;
        fwd = fwd.Normalized();
        const float reach = 2.2f * s;
        for (int i = 0; i < n + 2; ++i) {
            // Where the ball is along the jet, from 0 at the object to 1 at the far end. With n =
            // 7 there are nine balls a ninth apart, which move outwards together and start again
            // at the object, so the stream looks endless.
            float u = std::fmod(static_cast<float>(i) / static_cast<float>(n + 2) + t * 2.5f, 1.f);
            Vec3 c = p + fwd * (u * reach) + Vec3{0, std::sin(seed + static_cast<float>(i)) * 0.08f, 0};
            s_.Ball(cam, c, (0.08f + 0.3f * u) * s, Mix(look.accent, look.body, u));
        }
        if (!reduced_)
            s_.FlatGlow(cam, {p.x + fwd.x * reach * 0.5f, 0.03f, p.z + fwd.z * reach * 0.5f}, reach * 0.6f,
                        Fade(look.body, 0.4f));
    } else if (k == "pilot") {
        // Swings between 0.6 and 1.
        float flicker = 0.8f + 0.2f * std::sin(eng::Time::time() * 23 + seed);
        s_.Ball(cam, p, 0.07f * s * flicker, look.body);
    } else if (k == "charge") {
        // The tell before a shot or a throw: a glow at the hands that grows until it lets go.
        float grow = ps && ps->loop ? 0.6f + 0.4f * std::sin(eng::Time::time() * 10) : life;
        Vec2 c;
        if (!cam.ToWindow(p, c)) return;
        // For a looping emitter grow swings between 0.2 and 1, otherwise it follows life. The
        // radius in world units therefore ends at 0.4 * s before it is turned into pixels.
        float pr = (0.12f + 0.28f * grow) * s * cam.PixelsPerUnit(cam.ToView(p).z);
        if (!reduced_) p_.Glow(c, pr * 2, pr * 2, Fade(look.body, 0.75f));
        p_.Circle(c, pr * 0.45f, look.accent);
    } else if (k == "cloud") {
        for (int i = 0; i < (reduced_ ? 2 : 5); ++i) {
            float a = static_cast<float>(i) * 1.3f + seed + eng::Time::time() * 0.7f;
            Vec3 c = p + Vec3{std::cos(a) * 0.45f, 0.25f * std::sin(a * 1.7f), std::sin(a) * 0.45f} * s;
            s_.Ball(cam, c, 0.3f * s, Fade(look.body, 0.35f));
        }
    } else if (k == "flies") {
        for (int i = 0; i < 6; ++i) {
            // Each fly has its own speed, from 2.5 for the first to 4 for the last, so the six
            // never settle into a turning ring.
            float a =
                static_cast<float>(i) * 1.05f + eng::Time::time() * (2.5f + 0.3f * static_cast<float>(i));
            Vec3 c = p + Vec3{std::cos(a) * 0.5f, 0.2f * std::sin(a * 3), std::sin(a * 1.3f) * 0.5f};
            s_.Ball(cam, c, 0.035f, look.body);
        }
    } else if (k == "lights") {
        // On for the first half of a 0.6 cycle. The seed shifts the cycle, so neighbouring lights
        // do not blink together.
        bool on = std::fmod(eng::Time::time() + seed, 0.6f) < 0.3f;
        s_.Ball(cam, p, 0.14f * s, on ? look.body : Shade(look.body, 0.4f));
        if (on && !reduced_) s_.FlatGlow(cam, {p.x, 0.03f, p.z}, 1.2f * s, Fade(look.body, 0.45f));
    }
}

void EffectPainter::Flat(const Projector& cam, eng::GameObject& go, const Look& look) {
    const eng::Transform& t = go.transform();
    Vec3 p = t.position();
    Vec3 sc = t.lossyScale();
    const std::string& k = look.shape;
    float now = eng::Time::time();
    if (k == "portal") {
        float r = 0.55f * sc.x * look.scale, spin = now * 140;
        // The layers go from the widest to the narrowest, each drawn later and slightly higher
        // than the one before, which leaves the dark centre on top. The accent layer turns the
        // other way, and its uneven radii are what make the turning visible.
        s_.FlatGlow(cam, {p.x, 0.02f, p.z}, r * 1.8f, Fade(look.body, 0.6f));
        s_.FlatEllipse(cam, {p.x, 0.03f, p.z}, r, r, spin, Fade(look.body, 0.9f));
        s_.FlatEllipse(cam, {p.x, 0.035f, p.z}, r * 0.7f, r * 0.55f, -spin * 1.5f, Fade(look.accent, 0.95f));
        s_.FlatEllipse(cam, {p.x, 0.04f, p.z}, r * 0.32f, r * 0.32f, 0, Rgba(18, 6, 28, 235));
    } else if (k == "smoke") {
        // A drifting haze over the zone: soft blobs that wander slowly.
        int n = reduced_ ? 4 : 10;
        for (int i = 0; i < n; ++i) {
            // Scattered offsets within half the zone's size, computed from the index alone, so a
            // blob keeps its place between frames and only the drift moves it.
            float fx = std::sin(static_cast<float>(i) * 12.9898f) * 0.5f,
                  fz = std::cos(static_cast<float>(i) * 78.233f) * 0.5f;
            float drift = std::sin(now * 0.3f + static_cast<float>(i)) * 0.08f;
            Vec3 c{p.x + (fx + drift) * sc.x, 0.6f, p.z + (fz - drift) * sc.z};
            s_.FlatGlow(cam, c, std::max(sc.x, sc.z) * 0.35f, Fade(look.body, 0.5f));
        }
    } else if (k == "pool") {
        float r = 0.9f * sc.x * look.scale;
        s_.FlatEllipse(cam, {p.x, 0.02f, p.z}, r, r, 0, Fade(look.body, 0.7f));
        s_.FlatEllipse(cam, {p.x, 0.025f, p.z}, r * 0.6f, r * 0.5f, now * 20, Fade(look.accent, 0.55f));
    } else if (k == "marker") {
        // Where something thrown will come down, as wide as what it does there: a pulsing ring and a fill.
        float r = std::max(sc.x, 0.3f) * look.scale;
        float pulse = 0.5f + 0.5f * std::sin(now * 9);
        // The fill's opacity swings between 0.18 and 0.3, and the ring widens from 0.07 to 0.11 in
        // the same beat.
        s_.FlatEllipse(cam, {p.x, 0.021f, p.z}, r, r, 0, Fade(look.body, 0.18f + 0.12f * pulse));
        s_.FlatRing(cam, {p.x, 0.03f, p.z}, r, 0.07f + 0.04f * pulse, look.accent);
        s_.FlatRing(cam, {p.x, 0.03f, p.z}, r * 0.35f, 0.05f, Fade(look.accent, 0.8f));
    } else if (k == "target") {
        // A turning ring of marks under the one the hero aims at.
        float r = 0.5f * std::max(sc.x, 0.4f);
        float spin = now * 120;
        s_.FlatRing(cam, {p.x, 0.03f, p.z}, r, r * 0.12f, look.body);
        for (int i = 0; i < 4; ++i) {
            // Four triangles 90 degrees apart, pointing inwards: for r = 0.5 the tip lies at
            // 0.475, just inside the ring, and the base at 0.675 with a half-width of 0.08.
            Vec3 d = FlatDirection(spin + 90.f * static_cast<float>(i)),
                 side = FlatDirection(spin + 90.f * static_cast<float>(i) + 90) * (r * 0.16f);
            Vec3 tri[3] = {Vec3{p.x, 0.035f, p.z} + d * (r * 0.95f),
                           Vec3{p.x, 0.035f, p.z} + d * (r * 1.35f) + side,
                           Vec3{p.x, 0.035f, p.z} + d * (r * 1.35f) - side};
            s_.Polygon(cam, tri, 3, look.accent);
        }
    }
}

void EffectPainter::Glow(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v) {
    if (reduced_ || v.glow <= 0) return;
    Vec3 p = go.transform().position();
    // The look's own glow colour wins if it has any alpha; next comes the visual's tint, then the
    // variant's colour, the last two at 0.7.
    SDL_Color c =
        look.glow.a ? look.glow : Fade(v.tint.a > 0 ? ToSdl(v.tint) : look.Variant(v.variant), 0.7f);
    float r = look.glowRadius;
    // The pulse keeps the radius between half and the whole of glowRadius.
    if (look.glowPulse) r *= 0.75f + 0.25f * std::sin(eng::Time::time() * 4 + Hash01(&go) * 6);
    s_.FlatGlow(cam, {p.x, 0.02f, p.z}, r, Fade(c, std::min(v.glow, 1.f)));
}

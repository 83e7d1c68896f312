/*
 * Draws upright things by choosing a routine from the look's shape and building each from balls,
 * limbs, blocks and polygons. A figure goes through Rig, which makes a scaled frame from its
 * facing and fall, places the body parts in it, and hands the same axes to Held for the item it
 * carries. Motion comes from the clock, the object's velocity and a phase hashed from its address,
 * so nothing is stored between frames. Within a figure the order of the calls matters, because
 * parts drawn later are meant to cover earlier ones.
 */
#include "render/FigurePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"

using eng::Vec2;
using eng::Vec3;

namespace {

/// Where a rig's local point (x right, y up, z forward, in metres) lands in the world.
struct Pose {
    // Rig multiplies the three axes by the figure's scale, so P takes unscaled rig coordinates.
    // Radii do not pass through P, which is why the head and eyes multiply theirs by s.
    Vec3 at, right, up, forward;
    Vec3 P(float x, float y, float z) const { return at + right * x + up * y + forward * z; }
};

}  // namespace

bool FigurePainter::IsFigure(const std::string& shape) {
    // Looks::HeroColourClashes also relies on this list: a kind added here gets its colours
    // checked there and is drawn by Rig.
    return shape == "hero" || shape == "walker" || shape == "runner" || shape == "heavy" ||
           shape == "shield" || shape == "spitter" || shape == "boss";
}

void FigurePainter::Draw(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v) {
    const std::string& k = look.shape;
    if (IsFigure(k))
        Rig(cam, go, look, v);
    else if (k == "bullet")
        Bullet(cam, go, look, v);
    else if (k == "ball")
        Ball(cam, go, look, v);
    else if (k == "drop" || k == "parts")
        Drop(cam, go, look, v);
    else if (k == "medkit")
        Medkit(cam, go, look);
    else if (k == "box")
        Box(cam, go, look);
}

FigurePainter::Shadow FigurePainter::ShadowOf(const eng::Transform& t, const Look& look,
                                              const eng::Visual& v) {
    const Vec3 p = t.position();
    Shadow sh;
    sh.yaw = t.rotation().Yaw();
    // The shadow narrows as the object rises: at scale 1 it is 0.45 on the floor and 0.225 at a
    // height of 1. The clamp keeps a position below the floor from widening it or bringing the
    // divisor to 0.
    sh.across = 0.45f * look.scale / (1 + std::max(0.f, p.y));
    // The rig tips over backwards about its feet (see Rig): its body then lies behind them.
    const float lying = std::sin(v.fall() * 84.f * eng::kDeg2Rad);
    // Nothing while the figure stands. At a full fall the sine of 84 degrees is about 0.99, so at
    // scale 1 half is about 0.85 and along about 1.3.
    const float half = 0.85f * look.scale * v.scale * lying;
    sh.along = sh.across + half;
    // Moving the centre back by the same half that was added to the length keeps the front edge
    // where it was, at across ahead of the feet, so the shadow grows only backwards.
    sh.centre = Vec3{p.x, 0.015f, p.z} - FlatDirection(sh.yaw) * half;
    return sh;
}

void FigurePainter::Rig(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v) {
    const eng::Transform& t = go.transform();
    const std::string& shape = look.shape;
    const bool hero = shape == "hero", heavy = shape == "heavy" || shape == "boss";
    const bool alive = !v.down();
    const float fall = alive ? 0 : v.fall();
    float s = look.scale * v.scale;
    float yaw = t.rotation().Yaw();
    Vec3 vel;
    // The body's velocity comes first; the agent's is used when there is no body or the body is
    // slower than 0.01, so figures moved by navigation still swing their legs.
    if (auto* rb = go.GetComponent<eng::Rigidbody>()) vel = rb->velocity();
    if (auto* ag = go.GetComponent<eng::NavMeshAgent>(); ag && vel.SqrLength() < 1e-4f) vel = ag->velocity();
    // Full stride is reached at a ground speed of 3: at 1.5 the value is 0.5 and the feet swing up
    // to 0.11 instead of 0.22. A figure that is down gets 0, which stills its legs.
    float speed = alive ? std::min(1.f, vel.XZ().Length() / 3.f) : 0;
    // The hash keeps a crowd from stepping in unison.
    float phase = eng::Time::time() * (shape == "runner" ? 14.f : 9.f) + Hash01(&go) * 6.28f;
    float swing = std::sin(phase) * 0.22f * speed;
    float wide = heavy ? 1.3f : shape == "runner" ? 0.85f : 1.f;
    float lean = shape == "runner" ? 0.2f : heavy ? 0.06f : 0.f;
    // A death tips the rig over backwards about its feet.
    float a = fall * 84.f * eng::kDeg2Rad;
    Vec3 f0 = FlatDirection(yaw);
    Pose pose;
    pose.right = FlatDirection(yaw + 90) * s;
    // Up and forward turn together about the right axis, which stays as it is. At a full fall up
    // points almost straight backwards and forward almost straight up, so the figure ends on its
    // back with its face to the sky.
    pose.up = (Vec3{0, 1, 0} * std::cos(a) - f0 * std::sin(a)) * s;
    pose.forward = (f0 * std::cos(a) + Vec3{0, 1, 0} * std::sin(a)) * s;
    // The lift grows with the fall, so the lying body, which has thickness around its axis, rests
    // on the floor instead of sinking into it.
    pose.at = t.position() + Vec3{0, 0.16f * fall * s, 0};
    auto above = [](Vec3 p) { return p.y > 0.01f; };

    SDL_Color body = look.body, skin = v.tint.a > 0 ? ToSdl(v.tint) : look.skin, legs = look.accent;
    SDL_Color hat{0, 0, 0, 0};
    // The parts its "Model" child shows (a zombie's head and body picked at spawn) give their colours.
    if (eng::Transform* model = hero ? nullptr : t.Find("Model"))
        for (eng::Transform* part : model->children()) {
            if (!part->gameObject().activeSelf()) continue;
            const SDL_Color* c = looks_.Skin(part->gameObject().name);
            if (!c) continue;
            // This rfind tests whether the name starts with "Body". Such a part colours the torso;
            // another part with a known colour sets the hat, and if there are several the last one
            // wins. A hat with alpha 0 means there is none.
            if (part->gameObject().name.rfind("Body", 0) == 0)
                body = *c;
            else
                hat = *c;
        }
    if (!alive) {
        body = Shade(body, 0.75f);
        skin = Shade(skin, 0.75f);
    }
    // Parts facing away from the camera are drawn before the torso, the rest after.
    bool away = Vec3::Dot(f0, cam.rotation() * Vec3::Forward()) > 0;
    // Multiplying the swing by side sends the feet in opposite directions, one forward as the
    // other goes back.
    for (float side : {-1.f, 1.f}) {
        Vec3 hip = pose.P(0.14f * wide * side, 0.78f, 0),
             foot = pose.P(0.16f * wide * side, 0.05f, swing * side);
        if (above(hip)) s_.Limb(cam, foot, hip, 0.17f * wide, legs);
    }
    // Called once, before or after the torso. When the figure faces the way the camera looks, its
    // back is to the viewer and the arms stretched out in front must end up behind the torso.
    auto arms = [&] {
        if (hero) {
            Vec3 grip = pose.P(0.06f, 1.18f, 0.42f);
            for (float side : {-1.f, 1.f})
                s_.Limb(cam, pose.P(0.3f * side, 1.3f, 0), pose.P(0.07f * side, 1.17f, 0.4f), 0.13f,
                        Shade(body, 0.9f));
            // A hero with nothing set still holds an "automat"; the other figures are drawn
            // empty-handed in that case.
            Held(cam, grip, pose.forward, pose.up, v.held.empty() ? std::string("automat") : v.held, s);
            return;
        }
        for (float side : {-1.f, 1.f}) {
            Vec3 shoulder = pose.P(0.3f * wide * side, 1.3f, lean);
            // The sway uses the phase without the speed, so the hands keep moving on a figure that
            // stands still.
            Vec3 hand = pose.P((0.3f * wide - 0.05f) * side + std::sin(phase + side) * 0.04f,
                               1.28f + 0.03f * side, lean + 0.62f);
            if (above(shoulder)) s_.Limb(cam, shoulder, hand, 0.13f * wide, skin);
        }
        // What a zombie carries sits in its right hand (a rocket tube on its shoulder, a tank on its back).
        if (!v.held.empty() && alive)
            Held(cam, pose.P(0.22f * wide, 1.3f, lean + 0.6f), pose.forward, pose.up, v.held, s);
        // The block is given a yaw and no tilt, so it could not follow the rig as it tips over; it
        // is left out once the figure is down.
        if (shape == "shield" && alive)
            s_.Block(cam, pose.P(0, 0.85f, 0.6f), Vec3{0.5f, 0.62f, 0.05f} * s, yaw, Rgba(160, 166, 176),
                     Rgba(112, 118, 128));
    };
    if (away) arms();
    Vec3 waist = pose.P(0, 0.82f, 0), chest = pose.P(0, 1.32f, lean);
    if (above(chest)) {
        s_.Limb(cam, waist, chest, 0.5f * wide, Shade(body, 0.86f));
        s_.Limb(cam, pose.P(-0.22f * wide, 1.34f, lean), pose.P(0.22f * wide, 1.34f, lean), 0.36f * wide,
                body);
    }
    if (!away) arms();
    Vec3 head = pose.P(0, 1.68f, lean * 1.6f);
    // With the head at or below the floor, the hat, the eyes and the bubble are skipped as well.
    if (!above(head)) return;
    float hr = 0.19f * (heavy ? 1.1f : 1.f);
    // The sum of the channels picks the headgear: (60, 60, 70) gives 190 and makes a hood, (80,
    // 80, 80) gives 240 and makes a cap. The hood is larger than the head and set back, so it is
    // drawn first and the face covers its middle; the cap goes on after the head.
    if (hat.a && hat.r + hat.g + hat.b < 200)
        s_.Ball(cam, pose.P(0, 1.7f, lean * 1.6f - 0.04f), hr * 1.25f * s, hat);  // hood
    s_.Ball(cam, head, hr * s, skin);
    if (hero)
        s_.Ball(cam, pose.P(0, 1.75f, -0.05f), 0.165f * s, Shade(body, 0.5f));
    else if (hat.a && hat.r + hat.g + hat.b >= 200)
        s_.Ball(cam, pose.P(0, 1.8f, lean * 1.6f), hr * 0.8f * s, hat);  // cap
    if (shape == "boss" || shape == "spitter" || shape == "runner") {
        SDL_Color eye = shape == "spitter" ? Rgba(170, 255, 90) : Rgba(255, 70, 40);
        for (float side : {-1.f, 1.f})
            s_.Ball(cam, pose.P(0.07f * side, 1.7f, lean * 1.6f + 0.16f), 0.035f * s, eye);
    }
    if (v.shielded && alive) {
        // The bubble's alpha runs from 50 to 80 of 255, so the figure stays visible through it.
        float pulse = 0.5f + 0.5f * std::sin(eng::Time::time() * 6);
        // Magenta: blue is the hero's colour.
        s_.Ball(cam, pose.P(0, 1.0f, 0), 1.05f, Rgba(220, 110, 255, static_cast<Uint8>(50 + 30 * pulse)));
    }
}

void FigurePainter::Held(const Projector& cam, Vec3 grip, Vec3 fwd, Vec3 up, const std::string& item,
                         float s) {
    // The axes arrive already scaled, so offsets along them need no s, while thicknesses and radii
    // do. An item with no branch below draws nothing.
    const SDL_Color gun = Rgba(34, 36, 42);
    if (item == "pistol" || item == "automat" || item == "shotgun" || item == "snipe") {
        float len = item == "snipe" ? 1.0f : item == "shotgun" ? 0.6f : item == "pistol" ? 0.28f : 0.7f;
        float thick = item == "shotgun" ? 0.12f : item == "snipe" ? 0.07f : 0.09f;
        s_.Limb(cam, grip - fwd * (item == "pistol" ? 0 : 0.12f), grip + fwd * len, thick * s, gun);
        if (item == "snipe") s_.Ball(cam, grip + fwd * 0.3f + up * 0.08f, 0.05f * s, Rgba(60, 64, 74));
        if (item == "automat")
            s_.Limb(cam, grip + fwd * 0.18f, grip + fwd * 0.22f - up * 0.16f, 0.06f * s, gun);
    } else if (item == "rocket") {
        Vec3 c = grip + up * 0.22f;
        s_.Limb(cam, c - fwd * 0.55f, c + fwd * 0.45f, 0.17f * s, Rgba(74, 82, 52));
        s_.Ball(cam, c + fwd * 0.47f, 0.08f * s, Rgba(40, 40, 36));
    } else if (item == "syringe") {
        s_.Limb(cam, grip, grip + fwd * 0.3f + up * 0.1f, 0.07f * s, Rgba(226, 232, 236));
        s_.Limb(cam, grip + fwd * 0.3f + up * 0.1f, grip + fwd * 0.45f + up * 0.15f, 0.02f * s,
                Rgba(190, 196, 200));
        s_.Ball(cam, grip + fwd * 0.14f + up * 0.05f, 0.04f * s, Rgba(150, 230, 80));
    } else if (item == "grenade" || item == "tnt") {
        SDL_Color c = item == "tnt" ? Rgba(196, 52, 40) : Rgba(70, 88, 56);
        s_.Ball(cam, grip + up * 0.05f, 0.1f * s, c);
    } else if (item == "bottle") {
        s_.Limb(cam, grip, grip + up * 0.26f, 0.09f * s, Rgba(120, 84, 40));
        s_.Ball(cam, grip + up * 0.32f, 0.05f * s, Rgba(255, 170, 60));
    } else if (item == "flamer") {
        s_.Limb(cam, grip - fwd * 0.1f, grip + fwd * 0.5f, 0.08f * s, gun);
        // The grip is 0.6 in front of the chest, so 0.85 back from it puts the tank 0.25 behind
        // the body.
        s_.Limb(cam, grip - fwd * 0.85f - up * 0.05f, grip - fwd * 0.85f - up * 0.45f, 0.24f * s,
                Rgba(170, 50, 36));  // the tank on its back
    } else if (item == "hook") {
        s_.Limb(cam, grip, grip + up * 0.2f, 0.05f * s, Rgba(120, 118, 112));
        s_.Ball(cam, grip + up * 0.24f, 0.1f * s, Rgba(150, 148, 140));
    }
}

void FigurePainter::Ball(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v) {
    Vec3 p = go.transform().position();
    SDL_Color c = v.tint.a > 0 ? ToSdl(v.tint) : look.body;
    float r = 0.16f * look.scale * v.scale;
    // The centre is kept at least one radius up, so a ball lying on the floor rests on it instead
    // of being cut in half.
    s_.Ball(cam, {p.x, std::max(p.y, r), p.z}, r, c);
    // A lit fuse or a rag blinks on top.
    bool on = !look.glowPulse || std::fmod(eng::Time::time() * 4 + Hash01(&go), 1.f) < 0.5f;
    // With glowPulse the spark is lit for half of each blink, shifted by the object's hash;
    // without it the spark is always lit.
    if (on) s_.Ball(cam, {p.x, std::max(p.y, r) + r * 0.9f, p.z}, r * 0.35f, look.accent);
}

void FigurePainter::Bullet(const Projector& cam, eng::GameObject& go, const Look& look,
                           const eng::Visual& v) {
    const eng::Transform& t = go.transform();
    Vec3 p = t.position();
    Vec3 dir = t.forward();
    // The direction of flight is preferred to the facing. The speed test avoids normalizing a
    // vector of almost no length.
    if (auto* rb = go.GetComponent<eng::Rigidbody>(); rb && rb->velocity().SqrLength() > 1e-4f)
        dir = rb->velocity().Normalized();
    // Shots skimming the floor are drawn at chest height, where they read as shots.
    Vec3 c = p.y < 0.2f ? Vec3{p.x, 1.2f, p.z} : p;
    const float k = look.scale;
    // The streak trails half a unit behind the bullet, and the short, thicker head is drawn second
    // so that it covers the streak's front end.
    s_.Limb(cam, c - dir * 0.5f * k, c, 0.06f * k, look.accent);
    s_.Limb(cam, c - dir * 0.12f * k, c + dir * 0.04f * k, 0.1f * k,
            v.tint.a > 0 ? ToSdl(v.tint) : look.body);
}

void FigurePainter::Drop(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v) {
    Vec3 p = go.transform().position();
    float now = eng::Time::time();
    SDL_Color c = v.tint.a > 0 ? ToSdl(v.tint) : look.Variant(v.variant);
    // A grounded drop bobs between 0.22 and 0.38; otherwise it stays at 0.3, the middle of that
    // range.
    float bob = v.grounded ? 0.3f + 0.08f * std::sin(now * 3 + Hash01(&go) * 6) : 0.3f;
    Vec3 at{p.x, std::max(p.y, 0.f) + bob, p.z};
    float spin = now * 70 + Hash01(&go) * 360;
    if (look.shape == "parts") {
        // Six spokes 60 degrees apart around a ball make a turning gear, with a darker, slightly
        // raised ball as its hub.
        for (int i = 0; i < 6; ++i) {
            Vec3 d6 = FlatDirection(spin + 60.f * static_cast<float>(i));
            s_.Limb(cam, at, at + d6 * 0.3f, 0.12f, Shade(c, 0.8f));
        }
        s_.Ball(cam, at, 0.2f, c);
        s_.Ball(cam, at + Vec3{0, 0.05f, 0}, 0.08f, Shade(c, 0.5f));
    } else {
        s_.Block(cam, at, {0.24f, 0.18f, 0.24f}, spin, Mix(c, Rgba(255, 255, 255), 0.35f), c);
        // Sizes are half-extents: the box's top is 0.18 above its centre and the lid spans 0.17 to
        // 0.23, so the two overlap and show no gap.
        s_.Block(cam, at + Vec3{0, 0.2f, 0}, {0.26f, 0.03f, 0.26f}, spin, Shade(c, 0.7f), Shade(c, 0.6f));
    }
}

void FigurePainter::Medkit(const Projector& cam, eng::GameObject& go, const Look& look) {
    Vec3 p = go.transform().position();
    float spin = eng::Time::time() * 70;
    Vec3 at{p.x, std::max(p.y, 0.f) + 0.3f, p.z};
    s_.Block(cam, at, {0.26f, 0.18f, 0.2f}, spin, look.top, look.body);
    // Just above the block's top face at 0.18, so the cross lies on it and not in it.
    Vec3 top = at + Vec3{0, 0.185f, 0};
    Vec3 a = FlatDirection(spin + 90), b = FlatDirection(spin);
    for (int i = 0; i < 2; ++i) {
        // The second pass swaps the axes, which lays an equal strip across the first. Each is 0.34
        // by 0.1, and its corners are listed in order around the edge so that the outline does not
        // cross itself.
        Vec3 u = i ? a : b, w = i ? b : a;
        Vec3 q[4] = {top + u * 0.17f + w * 0.05f, top + u * 0.17f - w * 0.05f, top - u * 0.17f - w * 0.05f,
                     top - u * 0.17f + w * 0.05f};
        s_.Polygon(cam, q, 4, look.accent);
    }
}

void FigurePainter::Box(const Projector& cam, eng::GameObject& go, const Look& look) {
    const eng::Transform& t = go.transform();
    // Halved because Block takes half-extents. Only the yaw is passed on, so a pitched or rolled
    // box is still drawn upright.
    s_.Block(cam, t.position(), t.lossyScale() * 0.5f, t.rotation().Yaw(), look.top, look.body);
}

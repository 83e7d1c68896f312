#include "render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/BoxCollider.h"
#include "engine/Canvas.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Paths.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "render/UiPainter.h"

using eng::Vec2;
using eng::Vec3;

namespace {

SDL_Color Hex(const eng::Json& j, const char* key, SDL_Color def) {
    if (!j.contains(key) || !j[key].is_string()) return def;
    return ToSdl(eng::Color::FromHex(j[key].get<std::string>().c_str()));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Vec3 Flat(float yaw) {
    return {std::sin(yaw * eng::kDeg2Rad), 0, std::cos(yaw * eng::kDeg2Rad)};
}

// Light from the upper left of the screen: sides facing it are brighter.
float Light(Vec3 n) {
    static const Vec3 kLight = Vec3{-0.55f, 0.7f, -0.45f}.Normalized();
    return 0.62f + 0.38f * std::max(0.f, Vec3::Dot(n, kLight));
}

bool IsRig(const std::string& s) {
    return s == "hero" || s == "walker" || s == "runner" || s == "heavy" || s == "shield" || s == "spitter" ||
           s == "boss";
}

float Hash01(const void* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0xed5ad4bbu;
    v ^= v >> 11;
    return static_cast<float>(v & 0xffff) / 65535.f;
}

}  // namespace

SDL_Color WorldPainter::GradeColor(const std::string& grade) {
    if (grade == "green") return Rgba(76, 187, 84);
    if (grade == "blue") return Rgba(52, 132, 240);
    if (grade == "purple") return Rgba(163, 92, 230);
    if (grade == "orange") return Rgba(245, 154, 60);
    return Rgba(168, 172, 178);
}

WorldPainter::WorldPainter(Painter& p, UiPainter& ui) : p_(p), ui_(ui) {
    LoadLooks();
}

void WorldPainter::LoadLooks() {
    wall_.body = Rgba(86, 94, 112);
    wall_.accent = Rgba(120, 130, 150);
    env_.body = Rgba(110, 92, 70);
    env_.accent = Rgba(146, 124, 96);
    floorA_.body = Rgba(58, 64, 76);
    floorB_.body = Rgba(52, 58, 69);
    floorA_.accent = Rgba(40, 44, 53);
    std::string path = eng::Paths::Content("render/looks.json");
    std::ifstream f(path);
    if (!f) {
        eng::Log::Warn("No {}: the world is drawn in plain shapes", path);
        return;
    }
    try {
        eng::Json j = eng::Json::parse(f);
        if (j.contains("floor")) {
            const auto& fl = j["floor"];
            floorA_.body = Hex(fl, "tileA", floorA_.body);
            floorB_.body = Hex(fl, "tileB", floorB_.body);
            floorA_.accent = Hex(fl, "grout", floorA_.accent);
            tile_ = std::max(0.25f, fl.value("tile", tile_));
        }
        if (j.contains("wall")) {
            wall_.body = Hex(j["wall"], "side", wall_.body);
            wall_.accent = Hex(j["wall"], "top", wall_.accent);
        }
        if (j.contains("env")) {
            env_.body = Hex(j["env"], "side", env_.body);
            env_.accent = Hex(j["env"], "top", env_.accent);
        }
        for (const auto& r : j.value("looks", eng::Json::array())) {
            Look l;
            l.id = r.value("id", std::string());
            l.shape = r.value("shape", l.shape);
            l.body = Hex(r, "body", l.body);
            l.skin = Hex(r, "skin", l.skin);
            l.accent = Hex(r, "accent", l.accent);
            l.scale = r.value("scale", 1.f);
            l.glow = r.value("glow", false);
            l.tag = r.value("tag", std::string());
            for (const auto& w : r.value("words", eng::Json::array()))
                l.words.push_back(Lower(w.get<std::string>()));
            looks_.push_back(std::move(l));
        }
    } catch (const std::exception& e) {
        eng::Log::Error("{}: {}", path, e.what());
    }
}

const Look* WorldPainter::LookFor(const eng::GameObject& go) const {
    std::string name = Lower(go.name);
    for (const Look& l : looks_) {
        if (!l.tag.empty() && go.tag != l.tag) continue;
        if (!l.words.empty() && std::none_of(l.words.begin(), l.words.end(), [&](const std::string& w) {
                return name.find(w) != std::string::npos;
            }))
            continue;
        if (l.tag.empty() && l.words.empty()) continue;
        return &l;
    }
    return nullptr;
}

void WorldPainter::Collect(eng::GameObject& go, const Projector& cam) {
    if (go.destroyed() || !go.activeSelf()) return;
    if (auto* c = go.GetComponent<eng::Canvas>(); c && c->enabled()) {
        if (c->worldSpace) canvases_.push_back(c);
        return;  // widgets are the UI's business
    }
    if (go.tag == "MainCamera") return;
    const Look* look = LookFor(go);
    if (look && look->shape == "hidden") return;
    auto depthOf = [&](Vec3 p) { return cam.ToView(p).z; };
    auto* box = go.GetComponent<eng::BoxCollider>();
    bool isFloor = go.tag == "Floor" || Lower(go.name) == "floor";
    if (isFloor && box) {
        Vec3 c = go.transform().TransformPoint(box->center());
        Vec3 s = Vec3::Scale(box->size(), go.transform().lossyScale());
        floorMin_ = {c.x - s.x / 2, c.z - s.z / 2};
        floorMax_ = {c.x + s.x / 2, c.z + s.z / 2};
        haveFloor_ = true;
    } else if (box && box->enabled() &&
               (go.tag == "Wall" || go.tag == "Env" ||
                (look && (look->shape == "block" || look->shape == "gate" || look->shape == "door")))) {
        const eng::Transform& t = go.transform();
        Vec3 c = t.TransformPoint(box->center());
        Vec3 half = Vec3::Scale(box->size(), t.lossyScale()) * 0.5f;
        float yaw = t.rotation().Yaw();
        if (!box->isTrigger() || (look && look->shape != "block")) {
            // Long walls go in short pieces so that the back-to-front order holds along them.
            Vec3 along = Flat(yaw + 90);
            Vec3 depthAxis = Flat(yaw);
            bool alongX = half.x >= half.z;
            float len = alongX ? half.x : half.z;
            int pieces = std::clamp(static_cast<int>(std::ceil(len / 1.25f)), 1, 64);
            for (int i = 0; i < pieces; ++i) {
                float off = -len + len * (2 * static_cast<float>(i) + 1) / static_cast<float>(pieces);
                Vec3 pc = c + (alongX ? along : depthAxis) * off;
                Vec3 ph = alongX ? Vec3{len / static_cast<float>(pieces), half.y, half.z}
                                 : Vec3{half.x, half.y, len / static_cast<float>(pieces)};
                Item it{depthOf(pc), 1, &go, look, pc, ph, yaw};
                items_.push_back(it);
            }
        }
    } else if (look && IsRig(look->shape)) {
        Vec3 p = go.transform().position();
        items_.push_back({depthOf(p), 2, &go, look, p, {}, 0});
        decals_.push_back({0, 0, &go, look, p, {}, 0});
        // An actor's children (weapons, hit boxes) belong to its rig; only its canvases are drawn.
        for (eng::Transform* ch : go.transform().children()) {
            eng::GameObject& c = ch->gameObject();
            if (auto* cv = c.GetComponent<eng::Canvas>();
                cv && cv->worldSpace && c.activeSelf() && !c.destroyed())
                canvases_.push_back(cv);
            else
                for (eng::Transform* g : c.transform().children())
                    if (auto* gc = g->gameObject().GetComponent<eng::Canvas>();
                        gc && gc->worldSpace && g->gameObject().activeInHierarchy())
                        canvases_.push_back(gc);
        }
        return;
    } else if (look) {
        Vec3 p = go.transform().position();
        auto* ps = go.GetComponent<eng::ParticleSystem>();
        bool effect = look->shape == "flash" || look->shape == "explosion" || look->shape == "dust" ||
                      look->shape == "smoke" || look->shape == "lights";
        if (!effect || !ps || ps->isPlaying()) {
            bool flat = look->shape == "pool" || look->shape == "portal" || look->shape == "marker" ||
                        look->shape == "smoke";
            if (flat)
                decals_.push_back({depthOf(p), 5, &go, look, p, {}, 0});
            else
                items_.push_back({depthOf(p), 3, &go, look, p, {}, 0});
            if (look->glow) decals_.push_back({0, 0, &go, look, p, {}, 0});
        }
    } else if (auto* circle = go.GetComponent<eng::CircleCollider>();
               circle && circle->enabled() && go.tag != "Untagged") {
        static const Look kDisc;
        Vec3 p = go.transform().position();
        items_.push_back({depthOf(p), 3, &go, &kDisc, p, {circle->radius(), 0, 0}, 0});
    }
    for (eng::Transform* ch : go.transform().children()) Collect(ch->gameObject(), cam);
}

void WorldPainter::WorldPolygon(const Projector& cam, const Vec3* pts, int n, SDL_Color c) {
    if (n < 3 || c.a == 0) return;
    clipIn_.resize(n);
    bool allIn = true;
    for (int i = 0; i < n; ++i) {
        clipIn_[i] = cam.ToView(pts[i]);
        if (clipIn_[i].z < cam.nearClip()) allIn = false;
    }
    const std::vector<Vec3>* poly = &clipIn_;
    if (!allIn) {
        // Keep the part in front of the near plane (one Sutherland-Hodgman pass).
        clipOut_.clear();
        float zn = cam.nearClip();
        for (int i = 0; i < n; ++i) {
            const Vec3& a = clipIn_[i];
            const Vec3& b = clipIn_[(i + 1) % n];
            bool ina = a.z >= zn, inb = b.z >= zn;
            if (ina) clipOut_.push_back(a);
            if (ina != inb) clipOut_.push_back(Vec3::Lerp(a, b, (zn - a.z) / (b.z - a.z)));
        }
        if (clipOut_.size() < 3) return;
        poly = &clipOut_;
    }
    screen_.resize(poly->size());
    for (size_t i = 0; i < poly->size(); ++i) screen_[i] = cam.ViewToWindow((*poly)[i]);
    p_.Polygon(screen_.data(), static_cast<int>(screen_.size()), c);
}

void WorldPainter::FlatEllipse(const Projector& cam, Vec3 c, float rx, float rz, float yaw, SDL_Color col,
                               int seg) {
    float ppu = cam.PixelsPerUnit(cam.ToView(c).z);
    if (ppu <= 0) return;
    int n = seg > 0 ? seg : std::clamp(Painter::Segments(std::max(rx, rz) * ppu), 8, 48);
    Vec3 fx = Flat(yaw + 90), fz = Flat(yaw);
    Vec3 pts[48];
    for (int i = 0; i < n; ++i) {
        float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
        pts[i] = c + fx * (std::cos(a) * rx) + fz * (std::sin(a) * rz);
    }
    WorldPolygon(cam, pts, n, col);
}

void WorldPainter::FlatGlow(const Projector& cam, Vec3 c, float r, SDL_Color col) {
    Vec2 centre, edgeX, edgeZ;
    if (!cam.ToWindow(c, centre) || !cam.ToWindow(c + Vec3{r, 0, 0}, edgeX) ||
        !cam.ToWindow(c + Vec3{0, 0, r}, edgeZ))
        return;
    p_.Glow(centre, std::fabs(edgeX.x - centre.x), std::fabs(edgeZ.y - centre.y), col);
}

void WorldPainter::Ball(const Projector& cam, Vec3 c, float r, SDL_Color col) {
    Vec3 v = cam.ToView(c);
    if (v.z < cam.nearClip()) return;
    Vec2 s = cam.ViewToWindow(v);
    float pr = r * cam.PixelsPerUnit(v.z);
    p_.Circle(s, pr, col);
    if (pr > 3)
        p_.Circle(s + Vec2{-pr * 0.28f, -pr * 0.3f}, pr * 0.45f, Mix(col, Rgba(255, 255, 255, col.a), 0.25f));
}

void WorldPainter::Limb(const Projector& cam, Vec3 a, Vec3 b, float thickness, SDL_Color col) {
    Vec3 va = cam.ToView(a), vb = cam.ToView(b);
    if (va.z < cam.nearClip() || vb.z < cam.nearClip()) return;
    Vec2 sa = cam.ViewToWindow(va), sb = cam.ViewToWindow(vb);
    float w = thickness * cam.PixelsPerUnit((va.z + vb.z) / 2);
    p_.Line(sa, sb, std::max(w, 1.f), col);
    if (w > 3) {
        p_.Circle(sa, w / 2, col);
        p_.Circle(sb, w / 2, col);
    }
}

void WorldPainter::DrawBlock(const Projector& cam, Vec3 c, Vec3 h, float yaw, SDL_Color top, SDL_Color side) {
    Vec3 ax = Flat(yaw + 90) * h.x, az = Flat(yaw) * h.z;
    float y0 = c.y - h.y, y1 = c.y + h.y;
    if (y0 < 0 && y1 > 0) y0 = 0;
    Vec3 base{c.x, 0, c.z};
    const Vec3 corner[4] = {base - ax - az, base + ax - az, base + ax + az, base - ax + az};
    const Vec3 normals[4] = {-Flat(yaw), Flat(yaw + 90), Flat(yaw), -Flat(yaw + 90)};
    Vec3 eye = cam.position();
    for (int i = 0; i < 4; ++i) {
        const Vec3& a = corner[i];
        const Vec3& b = corner[(i + 1) % 4];
        Vec3 mid = (a + b) * 0.5f;
        mid.y = (y0 + y1) / 2;
        if (Vec3::Dot(normals[i], eye - mid) <= 0) continue;
        Vec3 face[4] = {{a.x, y0, a.z}, {b.x, y0, b.z}, {b.x, y1, b.z}, {a.x, y1, a.z}};
        WorldPolygon(cam, face, 4, Shade(side, Light(normals[i])));
    }
    Vec3 cap[4];
    for (int i = 0; i < 4; ++i) cap[i] = {corner[i].x, y1, corner[i].z};
    if (eye.y > y1) WorldPolygon(cam, cap, 4, top);
}

void WorldPainter::DrawFloor(const Projector& cam) {
    Vec2 lo = floorMin_, hi = floorMax_;
    // What of the floor the window can see: the floor points under its corners (and near the camera).
    Vec2 vlo{1e9f, 1e9f}, vhi{-1e9f, -1e9f};
    bool any = false;
    const Vec2 corners[4] = {{0, 0},
                             {static_cast<float>(cam.width()), 0},
                             {0, static_cast<float>(cam.height())},
                             {static_cast<float>(cam.width()), static_cast<float>(cam.height())}};
    for (const Vec2& c : corners) {
        Vec3 f;
        if (cam.WindowToFloor(c, f)) {
            vlo = {std::min(vlo.x, f.x), std::min(vlo.y, f.z)};
            vhi = {std::max(vhi.x, f.x), std::max(vhi.y, f.z)};
            any = true;
        } else {
            // The top of the window looks above the horizon: assume a long way ahead.
            vhi.y = std::max(vhi.y, cam.position().z + 200);
        }
    }
    if (!any) return;
    if (!haveFloor_) {
        lo = vlo;
        hi = vhi;
    }
    lo = {std::max(lo.x, vlo.x - tile_), std::max(lo.y, vlo.y - tile_)};
    hi = {std::min(hi.x, vhi.x + tile_), std::min(hi.y, vhi.y + tile_)};
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    Vec2 fl =
        haveFloor_ ? floorMin_ : Vec2{std::floor(lo.x / tile_) * tile_, std::floor(lo.y / tile_) * tile_};
    Vec3 base[4] = {{lo.x, 0, lo.y}, {hi.x, 0, lo.y}, {hi.x, 0, hi.y}, {lo.x, 0, hi.y}};
    WorldPolygon(cam, base, 4, floorA_.accent);
    int i0 = static_cast<int>(std::floor((lo.x - fl.x) / tile_)),
        i1 = static_cast<int>(std::ceil((hi.x - fl.x) / tile_));
    int j0 = static_cast<int>(std::floor((lo.y - fl.y) / tile_)),
        j1 = static_cast<int>(std::ceil((hi.y - fl.y) / tile_));
    if ((i1 - i0) * (j1 - j0) > 4000) return;
    const float gap = tile_ * 0.035f;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            float x0 = std::max(lo.x, fl.x + static_cast<float>(i) * tile_ + gap);
            float x1 = std::min(hi.x, fl.x + static_cast<float>(i + 1) * tile_ - gap);
            float z0 = std::max(lo.y, fl.y + static_cast<float>(j) * tile_ + gap);
            float z1 = std::min(hi.y, fl.y + static_cast<float>(j + 1) * tile_ - gap);
            if (x0 >= x1 || z0 >= z1) continue;
            // A little unevenness per tile keeps the floor from looking like a chessboard.
            unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663);
            float wobble = 0.94f + static_cast<float>(h % 13) / 100.f;
            SDL_Color c = Shade(((i + j) & 1) ? floorA_.body : floorB_.body, wobble);
            Vec3 q[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
            WorldPolygon(cam, q, 4, c);
        }
}

void WorldPainter::DrawRig(const Projector& cam, eng::GameObject& go, const Look& look) {
    const eng::Transform& t = go.transform();
    Vec3 p = t.position();
    float s = look.scale * t.lossyScale().y;
    float yaw = t.rotation().Yaw();
    Vec3 f = Flat(yaw), r = Flat(yaw + 90);
    Vec3 vel;
    if (auto* rb = go.GetComponent<eng::Rigidbody>()) vel = rb->velocity();
    if (auto* ag = go.GetComponent<eng::NavMeshAgent>(); ag && vel.SqrLength() < 1e-4f) vel = ag->velocity();
    float speed = std::min(1.f, vel.XZ().Length() / 3.f);
    float phase = eng::Time::time() * (look.shape == "runner" ? 14.f : 9.f) + Hash01(&go) * 6.28f;
    float swing = std::sin(phase) * 0.22f * s * speed;
    const bool hero = look.shape == "hero";
    const bool heavy = look.shape == "heavy" || look.shape == "boss";
    float wide = heavy ? 1.35f : look.shape == "runner" ? 0.85f : 1.f;
    Vec3 lean = f * (look.shape == "runner" ? 0.18f * s : 0);

    // Legs, then the body, then arms, head: near-to-far inside one small rig does not matter much.
    SDL_Color legs = look.accent;
    for (int side = -1; side <= 1; side += 2) {
        Vec3 hip = p + r * (0.14f * s * wide * static_cast<float>(side)) + Vec3{0, 0.78f * s, 0};
        Vec3 foot = p + r * (0.16f * s * wide * static_cast<float>(side)) +
                    f * (swing * static_cast<float>(side)) + Vec3{0, 0.05f * s, 0};
        if (hip.y > 0) Limb(cam, foot, hip, 0.17f * s * wide, legs);
    }
    SDL_Color body = look.body;
    Vec3 waist = p + Vec3{0, 0.82f * s, 0}, chest = p + Vec3{0, 1.32f * s, 0} + lean;
    if (chest.y > 0) Limb(cam, waist, chest, 0.5f * s * wide, Shade(body, 0.85f));
    if (chest.y > 0) FlatEllipse(cam, chest, 0.3f * s * wide, 0.2f * s * wide, yaw, body);
    SDL_Color arm = hero ? Shade(body, 0.9f) : look.skin;
    for (int side = -1; side <= 1; side += 2) {
        Vec3 shoulder = chest + r * (0.3f * s * wide * static_cast<float>(side));
        Vec3 hand = hero ? chest + r * (0.08f * s * static_cast<float>(side)) + f * (0.42f * s) -
                               Vec3{0, 0.12f * s, 0}
                         : shoulder + f * (0.62f * s) + Vec3{0, 0.02f * s * static_cast<float>(side), 0} +
                               r * (std::sin(phase + static_cast<float>(side)) * 0.04f * s);
        if (shoulder.y > 0) Limb(cam, shoulder, hand, 0.13f * s * wide, arm);
    }
    if (hero) {
        Vec3 grip = chest + f * (0.42f * s) - Vec3{0, 0.1f * s, 0};
        Limb(cam, grip - f * (0.1f * s), grip + f * (0.62f * s), 0.09f * s, Rgba(38, 40, 46));
    }
    if (look.shape == "shield") {
        Vec3 c = p + f * (0.55f * s) + Vec3{0, 0.8f * s, 0};
        DrawBlock(cam, c, {0.48f * s, 0.62f * s, 0.05f * s}, yaw, Rgba(150, 156, 166), Rgba(110, 116, 126));
    }
    Vec3 head = chest + Vec3{0, 0.34f * s, 0} + lean;
    if (head.y > 0) {
        Ball(cam, head, 0.19f * s * (heavy ? 1.1f : 1.f), look.skin);
        if (hero) Ball(cam, head + Vec3{0, 0.08f * s, 0} - f * (0.05f * s), 0.16f * s, Shade(body, 0.55f));
        if (look.shape == "boss" || look.shape == "spitter") {
            SDL_Color eye = look.shape == "boss" ? Rgba(255, 60, 40) : Rgba(160, 255, 90);
            for (int side = -1; side <= 1; side += 2)
                Ball(cam, head + f * (0.16f * s) + r * (0.07f * s * static_cast<float>(side)), 0.04f * s,
                     eye);
        }
    }
}

void WorldPainter::DrawEffect(const Projector& cam, eng::GameObject& go, const Look& look) {
    Vec3 p = go.transform().position();
    float s = look.scale * go.transform().lossyScale().x;
    auto* ps = go.GetComponent<eng::ParticleSystem>();
    float t = ps ? ps->playTime() : eng::Time::time();
    float life = ps && ps->duration > 0 ? eng::Clamp01(t / ps->duration) : 0.5f;
    const std::string& k = look.shape;
    if (k == "flash") {
        if (t > 0.08f && ps && !ps->loop) return;
        Vec2 c;
        if (!cam.ToWindow(p, c)) return;
        float pr = 0.35f * s * cam.PixelsPerUnit(cam.ToView(p).z);
        p_.Glow(c, pr * 1.6f, pr * 1.6f, Fade(look.body, 0.8f));
        p_.Circle(c, pr * 0.45f, Rgba(255, 250, 220));
    } else if (k == "explosion") {
        float r = (0.6f + 2.2f * std::sqrt(life)) * s;
        FlatGlow(cam, {p.x, 0.03f, p.z}, r * 1.3f, Fade(look.accent, 1 - life));
        Ball(cam, p + Vec3{0, 0.6f * s, 0}, r * 0.55f, Fade(look.body, 1 - life * 0.9f));
        Ball(cam, p + Vec3{0, 0.7f * s, 0}, r * 0.3f, Fade(Rgba(255, 240, 180), 1 - life));
    } else if (k == "dust" || k == "smoke") {
        int puffs = reduced_ ? 3 : 7;
        for (int i = 0; i < puffs; ++i) {
            float a = static_cast<float>(i) * 2.4f + Hash01(&go) * 6;
            float d = (0.3f + life * 1.2f) * s;
            Vec3 c = p + Vec3{std::cos(a) * d, 0.25f * s + life * 0.4f * s, std::sin(a) * d};
            Ball(cam, c, (0.3f + 0.4f * life) * s, Fade(look.body, (1 - life) * 0.55f));
        }
    } else if (k == "lights") {
        bool on = std::fmod(eng::Time::time(), 0.6f) < 0.3f;
        Ball(cam, p, 0.12f * s, on ? look.body : Shade(look.body, 0.4f));
        if (on) FlatGlow(cam, {p.x, 0.03f, p.z}, 0.9f * s, Fade(look.body, 0.5f));
    }
}

void WorldPainter::DrawItem(const Item& it, const Projector& cam) {
    eng::GameObject& go = *it.go;
    const Look* look = it.look;
    if (it.order == 1) {
        bool env = go.tag == "Env";
        SDL_Color side = look ? look->body : env ? env_.body : wall_.body;
        SDL_Color top = look ? look->accent : env ? env_.accent : wall_.accent;
        DrawBlock(cam, it.centre, it.half, it.yaw, top, side);
        return;
    }
    if (!look) return;
    const std::string& k = look->shape;
    Vec3 p = go.transform().position();
    float s = look->scale * go.transform().lossyScale().x;
    if (IsRig(k)) return DrawRig(cam, go, *look);
    if (k == "bullet") {
        Vec3 dir = go.transform().forward();
        if (auto* rb = go.GetComponent<eng::Rigidbody>(); rb && rb->velocity().SqrLength() > 1e-4f)
            dir = rb->velocity().Normalized();
        Vec3 c = p.y < 0.05f ? Vec3{p.x, 1.1f, p.z} : p;
        Limb(cam, c - dir * (0.45f * s), c, 0.07f * s, Fade(look->body, 0.7f));
        Limb(cam, c - dir * (0.12f * s), c + dir * (0.05f * s), 0.1f * s, look->skin);
        return;
    }
    if (k == "drop") {
        float bob = 0.25f + 0.1f * std::sin(eng::Time::time() * 3 + Hash01(&go) * 6);
        Vec3 c = p + Vec3{0, bob * s, 0};
        DrawBlock(cam, c, {0.22f * s, 0.16f * s, 0.22f * s}, eng::Time::time() * 60,
                  Mix(look->body, Rgba(255, 255, 255), 0.35f), look->body);
        return;
    }
    if (k == "pool") {
        FlatEllipse(cam, {p.x, 0.02f, p.z}, 1.0f * s, 1.0f * s, 0, Fade(look->body, 0.65f));
        FlatEllipse(cam, {p.x, 0.025f, p.z}, 0.6f * s, 0.55f * s, 30, Fade(look->accent, 0.5f));
        return;
    }
    if (k == "portal") {
        float spin = eng::Time::time() * 120;
        FlatEllipse(cam, {p.x, 0.03f, p.z}, 1.0f * s, 1.0f * s, spin, Fade(look->body, 0.85f));
        FlatEllipse(cam, {p.x, 0.035f, p.z}, 0.65f * s, 0.5f * s, -spin * 1.5f, Fade(look->accent, 0.9f));
        FlatEllipse(cam, {p.x, 0.04f, p.z}, 0.3f * s, 0.3f * s, 0, Rgba(20, 8, 30, 230));
        return;
    }
    if (k == "marker") {
        float pulse = 1 + 0.12f * std::sin(eng::Time::time() * 8);
        Vec3 c{p.x, 0.04f, p.z};
        for (int i = 0; i < 4; ++i) {
            float a = 45.f + 90.f * static_cast<float>(i) + eng::Time::time() * 90;
            Vec3 d = Flat(a);
            Vec3 tip = c + d * (0.55f * s * pulse), back = c + d * (0.9f * s * pulse);
            Vec3 side = Flat(a + 90) * (0.16f * s);
            Vec3 tri[3] = {tip, back + side, back - side};
            WorldPolygon(cam, tri, 3, look->body);
        }
        return;
    }
    if (k == "flash" || k == "explosion" || k == "dust" || k == "smoke" || k == "lights")
        return DrawEffect(cam, go, *look);
    if (k == "gate" || k == "door" || k == "block") return;
    // Something with a body and no look of its own: a plain puck where it stands.
    float radius = it.half.x > 0 ? it.half.x : 0.3f;
    FlatEllipse(cam, {p.x, std::max(p.y, 0.02f), p.z}, radius, radius, 0, look->body);
}

void WorldPainter::Draw(eng::Scene& scene, const Projector& cam, bool reducedEffects) {
    reduced_ = reducedEffects;
    items_.clear();
    decals_.clear();
    canvases_.clear();
    haveFloor_ = false;
    // The ground beyond the arena.
    float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    p_.QuadColors({0, 0}, {w, 0}, {w, h}, {0, h}, Rgba(20, 23, 30), Rgba(20, 23, 30), Rgba(28, 31, 40),
                  Rgba(28, 31, 40));
    for (eng::GameObject* root : scene.RootObjects()) Collect(*root, cam);
    DrawFloor(cam);
    // Flat things on the floor: shadows and glows first, then pools, portals and markers by depth.
    for (const Item& d : decals_) {
        if (d.order != 0) continue;
        const Look& l = *d.look;
        Vec3 p = d.go->transform().position();
        if (IsRig(l.shape)) {
            float s = l.scale * d.go->transform().lossyScale().y;
            float lift = std::max(0.f, p.y);
            FlatEllipse(cam, {p.x, 0.015f, p.z}, 0.42f * s / (1 + lift), 0.42f * s / (1 + lift), 0,
                        Rgba(0, 0, 0, 85), 16);
        } else if (l.glow && !reduced_) {
            float s = l.scale * d.go->transform().lossyScale().x;
            FlatGlow(cam, {p.x, 0.02f, p.z}, (l.shape == "bullet" ? 0.7f : 1.0f) * s, Fade(l.skin, 0.55f));
        }
    }
    std::sort(decals_.begin(), decals_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& d : decals_)
        if (d.order == 5) DrawItem(d, cam);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Item& it : items_) DrawItem(it, cam);
    drawn_ = static_cast<int>(items_.size());
    std::sort(canvases_.begin(), canvases_.end(), [&](eng::Canvas* a, eng::Canvas* b) {
        return cam.ToView(a->transform().position()).z > cam.ToView(b->transform().position()).z;
    });
    for (eng::Canvas* c : canvases_) ui_.DrawWorld(*c, cam);
}

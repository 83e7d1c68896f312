#include "render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "battle/AimingLine.h"
#include "battle/DropBoxDrop.h"
#include "battle/Enemy.h"
#include "battle/GateControllerSoviet.h"
#include "battle/MedkitDrop.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "engine/anim/Animator.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/visual/ParticleSystem.h"
#include "render/UiPainter.h"

using eng::Vec2;
using eng::Vec3;

namespace {

SDL_Color Hex(const eng::Json& j, const char* key, SDL_Color def) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return def;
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

float Hash01(const void* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0xed5ad4bbu;
    v ^= v >> 11;
    return static_cast<float>(v & 0xffff) / 65535.f;
}

Look ParseLook(const eng::Json& r, Look l) {
    l.shape = r.value("shape", l.shape);
    l.body = Hex(r, "body", l.body);
    l.skin = Hex(r, "skin", l.skin);
    l.accent = Hex(r, "accent", l.accent);
    l.scale = r.value("scale", l.scale);
    for (const auto& w : r.value("words", eng::Json::array())) l.words.push_back(Lower(w.get<std::string>()));
    return l;
}

const Look* Match(const std::vector<Look>& looks, const std::string& name) {
    std::string n = Lower(name);
    for (const Look& l : looks)
        for (const std::string& w : l.words)
            if (n.find(w) != std::string::npos) return &l;
    return nullptr;
}

// How far a death has gone (0 standing, 1 down), from the animator's death state.
float FallOf(const eng::GameObject& go) {
    auto* a = go.GetComponent<eng::Animator>();
    if (!a || a->currentState().find("death") == std::string::npos) return 1;
    return eng::Clamp01(a->normalizedTime() * 1.6f);
}

// The share of a door's opening animation that has played.
float DoorOpening(const eng::GameObject* door) {
    if (!door) return 0;
    auto* a = door->GetComponent<eng::Animator>();
    if (!a || a->currentState().find("Open") == std::string::npos) return 0;
    float t = eng::Clamp01(a->normalizedTime());
    return t * t * (3 - 2 * t);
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
    hero_.shape = "hero";
    hero_.body = Rgba(47, 111, 214);
    hero_.skin = Rgba(232, 184, 148);
    hero_.accent = Rgba(42, 49, 64);
    fallbackKind_.body = Rgba(96, 88, 74);
    fallbackKind_.skin = Rgba(122, 154, 74);
    fallbackKind_.accent = Rgba(58, 58, 70);
    std::string path = eng::Paths::Content("render/looks.json");
    try {
        std::ifstream f(path);
        if (!f) throw std::runtime_error("cannot be read; plain colours are used");
        eng::Json j = eng::Json::parse(f);
        Palette base = ParsePalette(j, Palette{});
        palettes_[0] = base;
        const eng::Json chapters = j.value("chapters", eng::Json::object());
        for (auto& [chapter, p] : chapters.items())
            palettes_[std::atoi(chapter.c_str())] = ParsePalette(p, base);
        UsePalette(base);
        if (j.contains("hero")) hero_ = ParseLook(j["hero"], hero_);
        if (j.contains("zombie")) fallbackKind_ = ParseLook(j["zombie"], fallbackKind_);
        for (const auto& r : j.value("kinds", eng::Json::array()))
            kinds_.push_back(ParseLook(r, fallbackKind_));
        for (const auto& r : j.value("effects", eng::Json::array())) effects_.push_back(ParseLook(r, Look{}));
        const eng::Json skins = j.value("skins", eng::Json::object());
        for (auto& [k, v] : skins.items())
            if (v.is_string()) skins_[k] = ToSdl(eng::Color::FromHex(v.get<std::string>().c_str()));
    } catch (const std::exception& e) {
        eng::Log::Warn("{}: {}", path, e.what());
    }
    // The kinds' own colours and sizes (content/enemies.json) win over the defaults of the rig.
    try {
        std::ifstream f(eng::Paths::Content("enemies.json"));
        if (!f) return;
        eng::Json j = eng::Json::parse(f);
        const eng::Json kinds = j.value("kinds", eng::Json::object());
        for (auto& [name, kind] : kinds.items()) {
            const eng::Json look = kind.value("look", eng::Json::object());
            Look* l = const_cast<Look*>(KindLook(name));
            if (!l) {
                kinds_.push_back(fallbackKind_);
                l = &kinds_.back();
                l->words = {Lower(name)};
            }
            l->skin = Hex(look, "color", l->skin);
            if (look.contains("shape")) l->shape = look["shape"].get<std::string>();
        }
    } catch (const std::exception& e) {
        eng::Log::Warn("enemies.json looks: {}", e.what());
    }
}

WorldPainter::Palette WorldPainter::ParsePalette(const eng::Json& j, Palette p) {
    const eng::Json fl = j.value("floor", eng::Json::object());
    p.tileA = Hex(fl, "tileA", p.tileA);
    p.tileB = Hex(fl, "tileB", p.tileB);
    p.grout = Hex(fl, "grout", p.grout);
    p.tile = std::max(0.25f, fl.value("tile", p.tile));
    const eng::Json wall = j.value("wall", eng::Json::object());
    p.wallSide = Hex(wall, "side", p.wallSide);
    p.wallTop = Hex(wall, "top", p.wallTop);
    const eng::Json env = j.value("env", eng::Json::object());
    p.envSide = Hex(env, "side", p.envSide);
    p.envTop = Hex(env, "top", p.envTop);
    return p;
}

void WorldPainter::UsePalette(const Palette& p) {
    tileA_ = p.tileA, tileB_ = p.tileB, grout_ = p.grout, tile_ = p.tile;
    wallSide_ = p.wallSide, wallTop_ = p.wallTop, envSide_ = p.envSide, envTop_ = p.envTop;
}

const Look* WorldPainter::KindLook(const std::string& name) const {
    return Match(kinds_, name);
}
const Look* WorldPainter::EffectLook(const std::string& name) const {
    return Match(effects_, name);
}

void WorldPainter::AddBlock(eng::GameObject& go, const Projector& cam, Vec3 c, Vec3 half, float yaw,
                            SDL_Color top, SDL_Color side) {
    // Long walls go in short pieces so that the back-to-front order holds along them.
    Vec3 along = Flat(yaw + 90), depthAxis = Flat(yaw);
    bool alongX = half.x >= half.z;
    float len = alongX ? half.x : half.z;
    int pieces = std::clamp(static_cast<int>(std::ceil(len / 1.25f)), 1, 64);
    for (int i = 0; i < pieces; ++i) {
        float off = -len + len * (2 * static_cast<float>(i) + 1) / static_cast<float>(pieces);
        Vec3 pc = c + (alongX ? along : depthAxis) * off;
        Vec3 ph = alongX ? Vec3{len / static_cast<float>(pieces), half.y, half.z}
                         : Vec3{half.x, half.y, len / static_cast<float>(pieces)};
        Item it{cam.ToView(pc).z, Kind::Block, &go, nullptr, pc, ph, yaw, top, side};
        items_.push_back(it);
    }
}

void WorldPainter::CollectGate(eng::GameObject& go, const Projector& cam) {
    auto* gate = go.GetComponent<GateControllerSoviet>();
    auto* box = go.GetComponent<eng::BoxCollider>();
    const eng::Transform& t = go.transform();
    Vec3 size = box ? Vec3::Scale(box->size(), t.lossyScale()) : Vec3{4, 3, 0.4f};
    float yaw = t.rotation().Yaw();
    Vec3 base = t.position(), side = Flat(yaw + 90);
    SDL_Color frame = Shade(wallSide_, 0.85f), frameTop = wallTop_;
    // Posts either side of the opening and the beam over it.
    for (float s : {-1.f, 1.f}) {
        Vec3 c = base + side * (s * (size.x / 2 + 0.2f)) + Vec3{0, size.y / 2 + 0.2f, 0};
        AddBlock(go, cam, c, {0.2f, size.y / 2 + 0.2f, size.z / 2 + 0.1f}, yaw, frameTop, frame);
    }
    AddBlock(go, cam, base + Vec3{0, size.y + 0.25f, 0}, {size.x / 2 + 0.4f, 0.15f, size.z / 2 + 0.1f}, yaw,
             frameTop, frame);
    // The doors swing open about their outer edges as the opening plays, and stay open.
    const eng::GameObject* doors[2] = {gate ? gate->leftDoor.Get() : nullptr,
                                       gate ? gate->rightDoor.Get() : nullptr};
    for (int i = 0; i < 2; ++i) {
        float s = i == 0 ? -1.f : 1.f;
        float open = gate && gate->opened
                         ? std::max(DoorOpening(doors[i]), gate->openAnimationPlaying ? 0.f : 1.f)
                         : 0;
        float angle = yaw + s * -100.f * open;
        Vec3 hinge = base + side * (s * size.x / 2);
        Vec3 leaf = Flat(angle + 90) * (-s);
        Vec3 c = hinge + leaf * (size.x / 4) + Vec3{0, size.y / 2, 0};
        AddBlock(go, cam, c, {size.x / 4, size.y / 2, size.z / 4}, angle, Rgba(150, 112, 60),
                 Rgba(118, 84, 44));
    }
    CollectAttached(go);
}

void WorldPainter::CollectAttached(eng::GameObject& go) {
    // What an actor carries that is drawn apart from its rig: its bars and labels, and its effects.
    for (eng::Transform* ch : go.transform().children()) {
        eng::GameObject& c = ch->gameObject();
        if (c.destroyed() || !c.activeSelf()) continue;
        if (auto* cv = c.GetComponent<eng::Canvas>()) {
            if (cv->worldSpace && cv->enabled()) canvases_.push_back(cv);
            continue;
        }
        if (auto* ps = c.GetComponent<eng::ParticleSystem>(); ps && ps->isPlaying())
            if (const Look* l = EffectLook(c.name); l && l->shape != "hidden")
                items_.push_back({0, Kind::Effect, &c, l});
        // A zombie's model is its skin parts, read by the rig; nothing in it is drawn on its own.
        if (c.name != "Model") CollectAttached(c);
    }
}

void WorldPainter::Collect(eng::GameObject& go, const Projector& cam) {
    if (go.destroyed() || !go.activeSelf()) return;
    if (auto* c = go.GetComponent<eng::Canvas>(); c && c->enabled()) {
        if (c->worldSpace) canvases_.push_back(c);
        return;  // widgets are the UI's business
    }
    if (go.tag == "MainCamera") return;
    const Vec3 pos = go.transform().position();
    const float depth = cam.ToView(pos).z;
    if (go.GetComponent<PlayerControls>()) {
        items_.push_back({depth, Kind::Hero, &go, &hero_});
        shadows_.push_back({0, Kind::Hero, &go, &hero_});
        return CollectAttached(go);
    }
    if (auto* enemy = go.GetComponent<Enemy>()) {
        const Look* l = KindLook(go.name);
        if (!l) l = &fallbackKind_;
        items_.push_back({depth, Kind::Zombie, &go, l});
        if (pos.y > -0.5f) shadows_.push_back({0, Kind::Zombie, &go, l});
        if (eng::GameObject* mark = enemy->selectedSprite.Get();
            mark && mark->activeInHierarchy() && enemy->isAlive())
            flats_.push_back({depth, Kind::Flat, mark, nullptr});
        return CollectAttached(go);
    }
    if (go.GetComponent<PlayerBullet>()) {
        items_.push_back({depth, Kind::Bullet, &go, nullptr});
        glows_.push_back({0, Kind::Bullet, &go, nullptr});
        return;
    }
    if (go.GetComponent<DropBoxDrop>()) {
        items_.push_back({depth, Kind::Drop, &go, nullptr});
        glows_.push_back({0, Kind::Drop, &go, nullptr});
        return CollectAttached(go);
    }
    if (go.GetComponent<MedkitDrop>()) {
        items_.push_back({depth, Kind::Medkit, &go, nullptr});
        return CollectAttached(go);
    }
    if (go.GetComponent<GateControllerSoviet>()) return CollectGate(go, cam);
    if (auto* line = go.GetComponent<AimingLine>(); line && line->lineEnabled)
        lines_.push_back({0, Kind::Line, &go, nullptr});
    std::string lname = Lower(go.name);
    if (go.tag == "Floor" || lname == "floor") {
        Vec3 s = go.transform().lossyScale();
        if (auto* box = go.GetComponent<eng::BoxCollider>()) s = Vec3::Scale(box->size(), s);
        floorMin_ = {pos.x - s.x / 2, pos.z - s.z / 2};
        floorMax_ = {pos.x + s.x / 2, pos.z + s.z / 2};
        haveFloor_ = s.x > 0 && s.z > 0;
    } else if (auto* box = go.GetComponent<eng::BoxCollider>();
               box && box->enabled() && !box->isTrigger() && (go.tag == "Wall" || go.tag == "Env")) {
        const eng::Transform& t = go.transform();
        bool env = go.tag == "Env";
        AddBlock(go, cam, t.TransformPoint(box->center()), Vec3::Scale(box->size(), t.lossyScale()) * 0.5f,
                 t.rotation().Yaw(), env ? envTop_ : wallTop_, env ? envSide_ : wallSide_);
    } else if (auto* ps = go.GetComponent<eng::ParticleSystem>()) {
        if (const Look* l = EffectLook(go.name);
            l && l->shape != "hidden" && (ps->isPlaying() || l->shape == "portal")) {
            bool flat = l->shape == "portal" || l->shape == "pool";
            (flat ? flats_ : items_).push_back({depth, flat ? Kind::Flat : Kind::Effect, &go, l});
        }
    } else if (const Look* l = EffectLook(go.name); l && (l->shape == "smoke" || l->shape == "pool")) {
        flats_.push_back({depth, Kind::Flat, &go, l});
    } else if (auto* circle = go.GetComponent<eng::CircleCollider>();
               circle && circle->enabled() && go.tag != "Untagged") {
        items_.push_back({depth, Kind::Disc, &go, nullptr, {}, {circle->radius(), 0, 0}});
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
    int n = seg > 0 ? std::min(seg, 48) : std::clamp(Painter::Segments(std::max(rx, rz) * ppu), 8, 48);
    Vec3 fx = Flat(yaw + 90), fz = Flat(yaw);
    Vec3 pts[48];
    for (int i = 0; i < n; ++i) {
        float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
        pts[i] = c + fx * (std::cos(a) * rx) + fz * (std::sin(a) * rz);
    }
    WorldPolygon(cam, pts, n, col);
}

void WorldPainter::FlatRing(const Projector& cam, Vec3 c, float r, float width, SDL_Color col) {
    const int n = 32;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * eng::kPi * static_cast<float>(i) / n,
              a1 = 2 * eng::kPi * static_cast<float>(i + 1) / n;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 q[4] = {c + d0 * r, c + d1 * r, c + d1 * (r - width), c + d0 * (r - width)};
        WorldPolygon(cam, q, 4, col);
    }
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
        p_.Circle(s + Vec2{-pr * 0.28f, -pr * 0.3f}, pr * 0.45f, Mix(col, Rgba(255, 255, 255, col.a), 0.22f));
}

void WorldPainter::Limb(const Projector& cam, Vec3 a, Vec3 b, float thickness, SDL_Color col) {
    Vec3 va = cam.ToView(a), vb = cam.ToView(b);
    if (va.z < cam.nearClip() || vb.z < cam.nearClip()) return;
    Vec2 sa = cam.ViewToWindow(va), sb = cam.ViewToWindow(vb);
    float w = thickness * cam.PixelsPerUnit((va.z + vb.z) / 2);
    p_.Line(sa, sb, std::max(w, 1.f), col);
    if (w > 6) {  // round ends where they show; half of each is under the limb, so a few sides do
        p_.Ellipse(sa, w / 2, w / 2, col, 7);
        p_.Ellipse(sb, w / 2, w / 2, col, 7);
    }
}

void WorldPainter::DrawBlock(const Projector& cam, Vec3 c, Vec3 h, float yaw, SDL_Color top, SDL_Color side) {
    Vec3 ax = Flat(yaw + 90) * h.x, az = Flat(yaw) * h.z;
    float y0 = std::max(0.f, c.y - h.y), y1 = c.y + h.y;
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
    // What of the floor the window can see: the floor points under its corners.
    Vec2 vlo{1e9f, 1e9f}, vhi{-1e9f, -1e9f};
    bool any = false;
    const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    for (Vec2 c : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}, Vec2{w / 2, 0}}) {
        Vec3 f;
        if (cam.WindowToFloor(c, f)) {
            vlo = {std::min(vlo.x, f.x), std::min(vlo.y, f.z)};
            vhi = {std::max(vhi.x, f.x), std::max(vhi.y, f.z)};
            any = true;
        } else {
            vhi.y = std::max(vhi.y, cam.position().z + 200);  // above the horizon: far ahead
        }
    }
    if (!any) return;
    Vec2 lo = haveFloor_ ? floorMin_ : vlo, hi = haveFloor_ ? floorMax_ : vhi;
    lo = {std::max(lo.x, vlo.x - tile_), std::max(lo.y, vlo.y - tile_)};
    hi = {std::min(hi.x, vhi.x + tile_), std::min(hi.y, vhi.y + tile_)};
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    Vec2 origin = haveFloor_ ? floorMin_ : Vec2{0, 0};
    int i0 = static_cast<int>(std::floor((lo.x - origin.x) / tile_)),
        i1 = static_cast<int>(std::ceil((hi.x - origin.x) / tile_));
    int j0 = static_cast<int>(std::floor((lo.y - origin.y) / tile_)),
        j1 = static_cast<int>(std::ceil((hi.y - origin.y) / tile_));
    if (static_cast<long>(i1 - i0) * (j1 - j0) > 4000) return;
    const float gap = tile_ * 0.03f;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            float x0 = std::max(lo.x, origin.x + static_cast<float>(i) * tile_ + gap);
            float x1 = std::min(hi.x, origin.x + static_cast<float>(i + 1) * tile_ - gap);
            float z0 = std::max(lo.y, origin.y + static_cast<float>(j) * tile_ + gap);
            float z1 = std::min(hi.y, origin.y + static_cast<float>(j + 1) * tile_ - gap);
            if (x0 >= x1 || z0 >= z1) continue;
            // A little unevenness per tile keeps the floor from looking like a chessboard.
            unsigned hsh = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663);
            float wobble = 0.95f + static_cast<float>(hsh % 11) / 100.f;
            SDL_Color c = Shade(((i + j) & 1) ? tileA_ : tileB_, wobble);
            Vec3 q[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
            WorldPolygon(cam, q, 4, c);
        }
}

void WorldPainter::DrawRig(const Projector& cam, eng::GameObject& go, const Look& look, bool alive,
                           float fall) {
    const eng::Transform& t = go.transform();
    const std::string& shape = look.shape;
    const bool hero = shape == "hero", heavy = shape == "heavy" || shape == "boss";
    float s = look.scale;
    eng::Transform* model = hero ? nullptr : t.Find("Model");
    if (model) s *= model->localScale.y;
    float yaw = t.rotation().Yaw();
    Vec3 vel;
    if (auto* rb = go.GetComponent<eng::Rigidbody>()) vel = rb->velocity();
    if (auto* ag = go.GetComponent<eng::NavMeshAgent>(); ag && vel.SqrLength() < 1e-4f) vel = ag->velocity();
    float speed = alive ? std::min(1.f, vel.XZ().Length() / 3.f) : 0;
    float phase = eng::Time::time() * (shape == "runner" ? 14.f : 9.f) + Hash01(&go) * 6.28f;
    float swing = std::sin(phase) * 0.22f * speed;
    float wide = heavy ? 1.3f : shape == "runner" ? 0.85f : 1.f;
    float lean = shape == "runner" ? 0.2f : heavy ? 0.06f : 0.f;
    // A death tips the rig over backwards about its feet.
    float a = (alive ? 0 : fall) * 84.f * eng::kDeg2Rad;
    Vec3 f0 = Flat(yaw);
    Pose pose;
    pose.right = Flat(yaw + 90) * s;
    pose.up = (Vec3{0, 1, 0} * std::cos(a) - f0 * std::sin(a)) * s;
    pose.forward = (f0 * std::cos(a) + Vec3{0, 1, 0} * std::sin(a)) * s;
    pose.at = t.position() + Vec3{0, alive ? 0 : 0.16f * fall * s, 0};
    auto above = [](Vec3 p) { return p.y > 0.01f; };

    SDL_Color body = look.body, skin = look.skin, legs = look.accent;
    SDL_Color hat{0, 0, 0, 0};
    if (model)
        for (eng::Transform* part : model->children()) {
            if (!part->gameObject().activeSelf()) continue;
            auto it = skins_.find(part->gameObject().name);
            if (it == skins_.end()) continue;
            if (part->gameObject().name.rfind("Body", 0) == 0)
                body = it->second;
            else
                hat = it->second;
        }
    if (!alive) {
        body = Shade(body, 0.75f);
        skin = Shade(skin, 0.75f);
    }
    // Parts facing away from the camera are drawn before the torso, the rest after.
    bool away = Vec3::Dot(f0, cam.rotation() * Vec3::Forward()) > 0;
    for (float side : {-1.f, 1.f}) {
        Vec3 hip = pose.P(0.14f * wide * side, 0.78f, 0),
             foot = pose.P(0.16f * wide * side, 0.05f, swing * side);
        if (above(hip)) Limb(cam, foot, hip, 0.17f * wide, legs);
    }
    auto arms = [&] {
        if (hero) {
            Vec3 grip = pose.P(0.06f, 1.18f, 0.42f);
            for (float side : {-1.f, 1.f})
                Limb(cam, pose.P(0.3f * side, 1.3f, 0), pose.P(0.07f * side, 1.17f, 0.4f), 0.13f,
                     Shade(body, 0.9f));
            std::string weapon = "automat";
            if (auto* pc = go.GetComponent<PlayerControls>()) weapon = pc->GetShotType();
            float len = weapon == "snipe"     ? 1.0f
                        : weapon == "shotgun" ? 0.6f
                        : weapon == "pistol"  ? 0.28f
                                              : 0.7f;
            float thick = weapon == "shotgun" ? 0.12f : weapon == "snipe" ? 0.07f : 0.09f;
            Vec3 muzzle = grip + pose.forward * len;
            Limb(cam, grip - pose.forward * (weapon == "pistol" ? 0 : 0.12f), muzzle, thick * s,
                 Rgba(34, 36, 42));
            if (weapon == "snipe")
                Ball(cam, grip + pose.forward * 0.3f + pose.up * 0.08f, 0.05f * s, Rgba(60, 64, 74));
            if (weapon == "automat")
                Limb(cam, grip + pose.forward * 0.18f, grip + pose.forward * 0.22f - pose.up * 0.16f,
                     0.06f * s, Rgba(34, 36, 42));
            return;
        }
        for (float side : {-1.f, 1.f}) {
            Vec3 shoulder = pose.P(0.3f * wide * side, 1.3f, lean);
            Vec3 hand = pose.P((0.3f * wide - 0.05f) * side + std::sin(phase + side) * 0.04f,
                               1.28f + 0.03f * side, lean + 0.62f);
            if (above(shoulder)) Limb(cam, shoulder, hand, 0.13f * wide, skin);
        }
        if (shape == "shield") {
            Vec3 c = pose.P(0, 0.85f, 0.6f);
            if (alive)
                DrawBlock(cam, c, Vec3{0.5f, 0.62f, 0.05f} * s, yaw, Rgba(160, 166, 176),
                          Rgba(112, 118, 128));
        }
    };
    if (away) arms();
    Vec3 waist = pose.P(0, 0.82f, 0), chest = pose.P(0, 1.32f, lean);
    if (above(chest)) {
        Limb(cam, waist, chest, 0.5f * wide, Shade(body, 0.86f));
        Limb(cam, pose.P(-0.22f * wide, 1.34f, lean), pose.P(0.22f * wide, 1.34f, lean), 0.36f * wide, body);
    }
    if (!away) arms();
    Vec3 head = pose.P(0, 1.68f, lean * 1.6f);
    if (!above(head)) return;
    float hr = 0.19f * (heavy ? 1.1f : 1.f);
    if (hat.a && hat.r + hat.g + hat.b < 200)
        Ball(cam, pose.P(0, 1.7f, lean * 1.6f - 0.04f), hr * 1.25f * s, hat);  // hood
    Ball(cam, head, hr * s, skin);
    if (hero)
        Ball(cam, pose.P(0, 1.75f, -0.05f), 0.165f * s, Shade(body, 0.5f));
    else if (hat.a && hat.r + hat.g + hat.b >= 200)
        Ball(cam, pose.P(0, 1.8f, lean * 1.6f), hr * 0.8f * s, hat);  // cap
    if (shape == "boss" || shape == "spitter" || shape == "runner") {
        SDL_Color eye = shape == "spitter" ? Rgba(170, 255, 90) : Rgba(255, 70, 40);
        for (float side : {-1.f, 1.f})
            Ball(cam, pose.P(0.07f * side, 1.7f, lean * 1.6f + 0.16f), 0.035f * s, eye);
    }
    if (hero && alive)
        if (auto* pc = go.GetComponent<PlayerControls>();
            pc && pc->playerShield && pc->playerShield->activeInHierarchy()) {
            float pulse = 0.5f + 0.5f * std::sin(eng::Time::time() * 6);
            Ball(cam, pose.P(0, 1.0f, 0), 1.05f, Rgba(90, 190, 255, static_cast<Uint8>(50 + 30 * pulse)));
        }
}

void WorldPainter::DrawEffect(const Projector& cam, eng::GameObject& go, const Look& look) {
    Vec3 p = go.transform().position();
    float s = look.scale;
    auto* ps = go.GetComponent<eng::ParticleSystem>();
    float t = ps ? ps->playTime() : 0;
    float life = ps && ps->duration > 0 ? eng::Clamp01(t / ps->duration) : 0.5f;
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
        if (t < 0.4f) shake_ = std::max(shake_, 0.12f * s * (1 - t / 0.4f));
        float r = (0.6f + 2.2f * std::sqrt(life)) * s;
        FlatGlow(cam, {p.x, 0.03f, p.z}, r * 1.3f, Fade(look.accent, 1 - life));
        Ball(cam, p + Vec3{0, 0.6f * s, 0}, r * 0.55f, Fade(look.body, 1 - life * 0.9f));
        Ball(cam, p + Vec3{0, 0.7f * s, 0}, r * 0.3f, Fade(Rgba(255, 240, 180), 1 - life));
    } else if (k == "dust") {
        for (int i = 0; i < n; ++i) {
            float a = static_cast<float>(i) * 2.4f + seed;
            float d = (0.25f + life * 1.1f) * s;
            Ball(cam, p + Vec3{std::cos(a) * d, 0.2f + life * 0.3f, std::sin(a) * d},
                 (0.22f + 0.3f * life) * s, Fade(look.body, (1 - life) * 0.6f));
        }
    } else if (k == "heal") {
        for (int i = 0; i < n; ++i) {
            float a = static_cast<float>(i) * 2.1f + seed;
            float rise = std::fmod(life + static_cast<float>(i) * 0.13f, 1.f);
            Vec3 c = p + Vec3{std::cos(a) * 0.45f, rise * 1.2f, std::sin(a) * 0.45f};
            Ball(cam, c, 0.08f * s, Fade(look.body, 1 - rise));
        }
    } else if (k == "sparks" || k == "splash" || k == "coins") {
        for (int i = 0; i < (k == "coins" ? n : n / 2 + 1); ++i) {
            float a = static_cast<float>(i) * 0.9f + seed;
            float up = k == "coins" ? 1.6f : 0.6f;
            float d = life * (k == "coins" ? 0.9f : 0.5f);
            Vec3 c = p + Vec3{std::cos(a) * d, up * life * (1.4f - life) + 0.2f, std::sin(a) * d};
            // Small and many: they shrink away instead of fading, which keeps them opaque and cheap.
            Vec2 at;
            if (!cam.ToWindow(c, at)) continue;
            float pr =
                (k == "coins" ? 0.09f : 0.06f) * s * (1 - life * 0.75f) * cam.PixelsPerUnit(cam.ToView(c).z);
            p_.Ellipse(at, pr, pr, i % 2 ? look.body : look.accent, 6);
        }
    } else if (k == "lights") {
        bool on = std::fmod(eng::Time::time() + seed, 0.6f) < 0.3f;
        Ball(cam, p, 0.14f * s, on ? look.body : Shade(look.body, 0.4f));
        if (on && !reduced_) FlatGlow(cam, {p.x, 0.03f, p.z}, 1.2f * s, Fade(look.body, 0.45f));
    }
}

void WorldPainter::DrawFlat(const Projector& cam, eng::GameObject& go, const Look& look) {
    const eng::Transform& t = go.transform();
    Vec3 p = t.position();
    Vec3 sc = t.lossyScale();
    const std::string& k = look.shape;
    float now = eng::Time::time();
    if (k == "portal") {
        float r = 0.55f * sc.x * look.scale, spin = now * 140;
        FlatGlow(cam, {p.x, 0.02f, p.z}, r * 1.8f, Fade(look.body, 0.6f));
        FlatEllipse(cam, {p.x, 0.03f, p.z}, r, r, spin, Fade(look.body, 0.9f));
        FlatEllipse(cam, {p.x, 0.035f, p.z}, r * 0.7f, r * 0.55f, -spin * 1.5f, Fade(look.accent, 0.95f));
        FlatEllipse(cam, {p.x, 0.04f, p.z}, r * 0.32f, r * 0.32f, 0, Rgba(18, 6, 28, 235));
    } else if (k == "smoke") {
        // A drifting haze over the zone: soft blobs that wander slowly.
        int n = reduced_ ? 4 : 10;
        for (int i = 0; i < n; ++i) {
            float fx = std::sin(static_cast<float>(i) * 12.9898f) * 0.5f,
                  fz = std::cos(static_cast<float>(i) * 78.233f) * 0.5f;
            float drift = std::sin(now * 0.3f + static_cast<float>(i)) * 0.08f;
            Vec3 c{p.x + (fx + drift) * sc.x, 0.6f, p.z + (fz - drift) * sc.z};
            FlatGlow(cam, c, std::max(sc.x, sc.z) * 0.35f, Fade(look.body, 0.5f));
        }
    } else if (k == "pool") {
        float r = 0.9f * sc.x * look.scale;
        FlatEllipse(cam, {p.x, 0.02f, p.z}, r, r, 0, Fade(look.body, 0.7f));
        FlatEllipse(cam, {p.x, 0.025f, p.z}, r * 0.6f, r * 0.5f, now * 20, Fade(look.accent, 0.55f));
    }
}

void WorldPainter::DrawItem(const Item& it, const Projector& cam) {
    eng::GameObject& go = *it.go;
    const eng::Transform& t = go.transform();
    Vec3 p = t.position();
    float now = eng::Time::time();
    switch (it.kind) {
        case Kind::Block: {
            SDL_Color top = it.top, side = it.side;
            if (heroShown_ && it.depth < heroDepth_) {
                // A wall between the camera and the hero would hide the fight: it fades where it covers the
                // hero.
                Vec3 ax = Flat(it.yaw + 90) * it.half.x, az = Flat(it.yaw) * it.half.z;
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (float sx : {-1.f, 1.f})
                    for (float sz : {-1.f, 1.f})
                        for (float y : {std::max(0.f, it.centre.y - it.half.y), it.centre.y + it.half.y}) {
                            Vec2 q;
                            if (!cam.ToWindow(Vec3{it.centre.x, y, it.centre.z} + ax * sx + az * sz, q))
                                continue;
                            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
                            y1 = std::max(y1, q.y);
                        }
                if (x0 < heroBox_.x + heroBox_.w && x1 > heroBox_.x && y0 < heroBox_.y + heroBox_.h &&
                    y1 > heroBox_.y) {
                    top = Fade(top, 0.35f);
                    side = Fade(side, 0.35f);
                }
            }
            DrawBlock(cam, it.centre, it.half, it.yaw, top, side);
            break;
        }
        case Kind::Hero: {
            auto* pc = go.GetComponent<PlayerControls>();
            bool alive = !pc || pc->isAlive();
            DrawRig(cam, go, *it.look, alive, alive ? 0 : FallOf(go));
            break;
        }
        case Kind::Zombie: {
            auto* e = go.GetComponent<Enemy>();
            bool alive = !e || e->isAlive();
            DrawRig(cam, go, *it.look, alive, alive ? 0 : FallOf(go));
            break;
        }
        case Kind::Bullet: {
            auto* b = go.GetComponent<PlayerBullet>();
            Vec3 dir = t.forward();
            if (auto* rb = go.GetComponent<eng::Rigidbody>(); rb && rb->velocity().SqrLength() > 1e-4f)
                dir = rb->velocity().Normalized();
            bool enemy = b && b->shooterTag == "Enemy";
            SDL_Color core = enemy ? Rgba(255, 120, 90) : Rgba(255, 244, 190),
                      trail = enemy ? Rgba(200, 60, 40) : Rgba(226, 170, 70);
            Vec3 c = p.y < 0.2f ? Vec3{p.x, 1.2f, p.z} : p;
            Limb(cam, c - dir * 0.5f, c, 0.06f, trail);
            Limb(cam, c - dir * 0.12f, c + dir * 0.04f, 0.1f, core);
            break;
        }
        case Kind::Drop: {
            auto* d = go.GetComponent<DropBoxDrop>();
            SDL_Color c = d ? GradeColor(d->colorGrade) : Rgba(200, 200, 200);
            bool parts = d && d->partsModel && d->partsModel->activeSelf() &&
                         !(d->itemModel && d->itemModel->activeSelf());
            float bob = d && d->isFalled ? 0.3f + 0.08f * std::sin(now * 3 + Hash01(&go) * 6) : 0.3f;
            Vec3 at{p.x, std::max(p.y, 0.f) + bob, p.z};
            float spin = now * 70 + Hash01(&go) * 360;
            if (parts) {
                for (int i = 0; i < 6; ++i) {
                    Vec3 d6 = Flat(spin + 60.f * static_cast<float>(i));
                    Limb(cam, at, at + d6 * 0.3f, 0.12f, Shade(c, 0.8f));
                }
                Ball(cam, at, 0.2f, c);
                Ball(cam, at + Vec3{0, 0.05f, 0}, 0.08f, Shade(c, 0.5f));
            } else {
                DrawBlock(cam, at, {0.24f, 0.18f, 0.24f}, spin, Mix(c, Rgba(255, 255, 255), 0.35f), c);
                DrawBlock(cam, at + Vec3{0, 0.2f, 0}, {0.26f, 0.03f, 0.26f}, spin, Shade(c, 0.7f),
                          Shade(c, 0.6f));
            }
            break;
        }
        case Kind::Medkit: {
            float spin = now * 70;
            Vec3 at{p.x, std::max(p.y, 0.f) + 0.3f, p.z};
            DrawBlock(cam, at, {0.26f, 0.18f, 0.2f}, spin, Rgba(245, 246, 250), Rgba(210, 212, 220));
            Vec3 top = at + Vec3{0, 0.185f, 0};
            Vec3 a = Flat(spin + 90), b = Flat(spin);
            for (int i = 0; i < 2; ++i) {
                Vec3 u = i ? a : b, v = i ? b : a;
                Vec3 q[4] = {top + u * 0.17f + v * 0.05f, top + u * 0.17f - v * 0.05f,
                             top - u * 0.17f - v * 0.05f, top - u * 0.17f + v * 0.05f};
                WorldPolygon(cam, q, 4, Rgba(225, 60, 52));
            }
            break;
        }
        case Kind::Effect:
            DrawEffect(cam, go, *it.look);
            break;
        case Kind::Disc:
            FlatEllipse(cam, {p.x, std::max(p.y, 0.02f), p.z}, it.half.x, it.half.x, 0, Rgba(150, 150, 150));
            break;
        default:
            break;
    }
}

void WorldPainter::Draw(eng::Scene& scene, const Projector& view, bool reducedEffects, bool shake) {
    reduced_ = reducedEffects;
    // A jolt from the explosions found last frame: a few centimetres, fading within 0.4 s.
    Projector shaken = view;
    if (shake && shake_ > 0) {
        float t = eng::Time::unscaledTime();
        eng::Vec3 off{std::sin(t * 61.f) * shake_, std::sin(t * 47.f + 1.3f) * shake_ * 0.5f,
                      std::cos(t * 53.f) * shake_};
        shaken = Projector(view.position() + off, view.rotation(), view.fieldOfView(), view.width(),
                           view.height(), view.nearClip());
    }
    const Projector& cam = shaken;
    shake_ = 0;
    // Each chapter has its own ground and walls ("c3_15" is chapter 3).
    const std::string& name = scene.name();
    int chapter = name.size() > 1 && name[0] == 'c' ? std::atoi(name.c_str() + 1) : 0;
    auto pal = palettes_.find(chapter);
    UsePalette(pal != palettes_.end() ? pal->second : palettes_[0]);
    for (auto* list : {&items_, &flats_, &glows_, &shadows_, &lines_}) list->clear();
    canvases_.clear();
    haveFloor_ = false;
    const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    // The ground colour shows between the tiles and beyond the arena; a clear is far cheaper than a fill.
    p_.Flush();
    SDL_SetRenderDrawColor(p_.renderer(), grout_.r, grout_.g, grout_.b, 255);
    SDL_RenderClear(p_.renderer());
    for (eng::GameObject* root : scene.RootObjects()) Collect(*root, cam);
    DrawFloor(cam);
    for (const Item& s : shadows_) {
        Vec3 p = s.go->transform().position();
        float r = 0.45f * s.look->scale / (1 + std::max(0.f, p.y));
        // Opaque, in the floor's own darkened colour: blended, 200 of them cost more than all the rigs.
        FlatEllipse(cam, {p.x, 0.015f, p.z}, r, r, 0, Shade(tileB_, 0.62f), 10);
    }
    std::sort(flats_.begin(), flats_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& f : flats_) {
        if (f.look) {
            DrawFlat(cam, *f.go, *f.look);
            continue;
        }
        // The hero's target: a turning ring of marks under the zombie.
        Vec3 p = f.go->transform().position();
        float r = 0.5f * std::max(f.go->transform().lossyScale().x, 0.4f);
        float spin = eng::Time::time() * 120;
        FlatRing(cam, {p.x, 0.03f, p.z}, r, r * 0.12f, Rgba(255, 70, 60, 200));
        for (int i = 0; i < 4; ++i) {
            Vec3 d = Flat(spin + 90.f * static_cast<float>(i)),
                 side = Flat(spin + 90.f * static_cast<float>(i) + 90) * (r * 0.16f);
            Vec3 tri[3] = {Vec3{p.x, 0.035f, p.z} + d * (r * 0.95f),
                           Vec3{p.x, 0.035f, p.z} + d * (r * 1.35f) + side,
                           Vec3{p.x, 0.035f, p.z} + d * (r * 1.35f) - side};
            WorldPolygon(cam, tri, 3, Rgba(255, 90, 70, 230));
        }
    }
    if (!reduced_)
        for (const Item& g : glows_) {
            Vec3 p = g.go->transform().position();
            if (g.kind == Kind::Bullet) {
                auto* b = g.go->GetComponent<PlayerBullet>();
                bool enemy = b && b->shooterTag == "Enemy";
                FlatGlow(cam, {p.x, 0.02f, p.z}, 0.8f,
                         enemy ? Rgba(255, 70, 40, 110) : Rgba(255, 190, 70, 110));
            } else if (auto* d = g.go->GetComponent<DropBoxDrop>()) {
                float pulse = 0.75f + 0.25f * std::sin(eng::Time::time() * 4 + Hash01(g.go) * 6);
                FlatGlow(cam, {p.x, 0.02f, p.z}, 1.1f * pulse, Fade(GradeColor(d->colorGrade), 0.7f));
            }
        }
    heroShown_ = false;
    for (Item& it : items_) {
        if (it.kind == Kind::Effect) it.depth = cam.ToView(it.go->transform().position()).z;
        if (it.kind != Kind::Hero) continue;
        Vec3 p = it.go->transform().position();
        Vec2 foot, head;
        if (cam.ToWindow(p, foot) && cam.ToWindow(p + Vec3{0, 2, 0}, head)) {
            float half = 0.6f * cam.PixelsPerUnit(it.depth);
            heroBox_ = {foot.x - half, head.y, 2 * half, foot.y - head.y};
            heroDepth_ = it.depth;
            heroShown_ = true;
        }
    }
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // What stands well outside the window is not drawn (a rig reaches about two metres from its feet).
    auto inView = [&](Vec3 p) {
        Vec2 at;
        if (!cam.ToWindow(p, at)) return false;
        float m = 2.5f * cam.PixelsPerUnit(cam.ToView(p).z);
        return at.x > -m && at.x < w + m && at.y > -m && at.y < h + m;
    };
    for (const Item& it : items_)
        if (it.kind == Kind::Block || inView(it.go->transform().position())) DrawItem(it, cam);
    for (const Item& l : lines_) {
        auto* line = l.go->GetComponent<AimingLine>();
        Limb(cam, line->points[0], line->points[1], line->width * 1.5f, ToSdl(line->color));
    }
    drawn_ = static_cast<int>(items_.size() + flats_.size());
    // Far to near; each canvas's place worked out once, not at every comparison.
    canvasOrder_.clear();
    for (eng::Canvas* c : canvases_) {
        const Vec3 p = c->transform().position();
        if (inView(p)) canvasOrder_.push_back({cam.ToView(p).z, c});
    }
    std::sort(canvasOrder_.begin(), canvasOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, c] : canvasOrder_) ui_.DrawWorld(*c, cam);
}

// How the camera frames every level at its start, at the sizes of the pictures: the window shows the
// arena (at most a tenth of it void, the flat colour beyond the walls and the floor), the hero stands in
// its lower half, and the zombies within shooting range are below the HUD's band at the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/CameraFollowPlayer.h"
#include "battle/PlayerControls.h"
#include "content/EnemyKinds.h"
#include "content/LevelData.h"
#include "content/LevelScenes.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "render/Projector.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {1536, 2048}, {1280, 720}, {700, 480}};
// The HUD's band: the counters, the level counter and its bar reach 200 of the canvas's 1920 units.
constexpr float kHudBand = 200.f / 1920.f;

// Where a segment from a to b first enters an upright box (turned about its vertical axis), if it does.
bool Crosses(eng::Vec3 a, eng::Vec3 b, const LevelBox& box) {
    const float t = -box.yaw * eng::kDeg2Rad, c = std::cos(t), s = std::sin(t);
    auto local = [&](eng::Vec3 p) {
        const float dx = p.x - box.center.x, dz = p.z - box.center.y;
        return eng::Vec3{dx * c + dz * s, p.y, -dx * s + dz * c};
    };
    const eng::Vec3 p = local(a), d = local(b) - p;
    const float lo[3] = {-box.size.x / 2, 0, -box.size.z / 2},
                hi[3] = {box.size.x / 2, box.size.y, box.size.z / 2};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        const float o = i == 0 ? p.x : i == 1 ? p.y : p.z, v = i == 0 ? d.x : i == 1 ? d.y : d.z;
        if (std::fabs(v) < 1e-9f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float e0 = (lo[i] - o) / v, e1 = (hi[i] - o) / v;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    return true;
}

// The camera of the level's start as the scene builds it, fitted to the window by its own rule.
Projector StartView(eng::Engine& engine, const LevelData& l, Size s) {
    eng::Screen::SetSize(s.w, s.h);
    eng::GameObject& go = engine.scene().CreateObject("Main Camera");
    auto& cam = go.AddComponent<eng::Camera>();
    go.AddComponent<CameraFollowPlayer>();
    const float fov = cam.fieldOfView;
    eng::Destroy(go);
    const eng::Vec3 at{l.heroPosition.x, l.camera.height, l.heroPosition.y - l.camera.behind};
    return Projector(at, eng::Quat::Euler({l.camera.pitch, 0, 0}), fov, s.w, s.h);
}

float VoidShare(const LevelData& l, const Projector& cam) {
    std::vector<LevelBox> boxes = l.walls;
    boxes.insert(boxes.end(), l.props.begin(), l.props.end());
    boxes.push_back({"Gate", l.gate.position, {l.gate.width, l.gate.height, l.gate.depth}, l.gate.yaw});
    const int cols = 72, rows = std::max(24, cols * cam.height() / cam.width());
    int empty = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const eng::Vec2 px{(static_cast<float>(c) + 0.5f) * static_cast<float>(cam.width()) / cols,
                               (static_cast<float>(r) + 0.5f) * static_cast<float>(cam.height()) / rows};
            eng::Vec3 floor;
            if (!cam.WindowToFloor(px, floor)) {
                ++empty;
                continue;
            }
            const bool box = std::any_of(boxes.begin(), boxes.end(), [&](const LevelBox& b) {
                return Crosses(cam.position(), floor, b);
            });
            const bool onFloor = floor.x >= l.floorMin.x && floor.x <= l.floorMax.x &&
                                 floor.z >= l.floorMin.y && floor.z <= l.floorMax.y;
            if (!box && !onFloor) ++empty;
        }
    return static_cast<float>(empty) / static_cast<float>(rows * cols);
}

}  // namespace

TEST(LevelFraming, EveryLevelStartShowsTheArenaWithTheHeroLowAndTheFightBelowTheHud) {
    eng::Engine engine;
    engine.RegisterScene("Framing", [](eng::Scene&) {});
    engine.LoadSceneNow("Framing");
    const float range = PlayerControls().shootMaxDistance;
    for (const std::string& name : AllLevelNames()) {
        const LevelData l = LevelData::Load(name, EnemyKinds::Default());
        for (Size s : kSizes) {
            SCOPED_TRACE(name + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            const Projector cam = StartView(engine, l, s);
            EXPECT_LE(VoidShare(l, cam), 0.10f);
            eng::Vec2 hero, ahead;
            ASSERT_TRUE(cam.ToWindow({l.heroPosition.x, 0, l.heroPosition.y}, hero));
            EXPECT_GT(hero.y, 0.5f * static_cast<float>(s.h)) << "the hero is not in the lower half";
            ASSERT_TRUE(cam.ToWindow({l.heroPosition.x, 0, l.heroPosition.y + range}, ahead));
            EXPECT_GT(ahead.y, kHudBand * static_cast<float>(s.h))
                << "the shooting range reaches under the HUD";
        }
    }
    eng::Screen::SetSize(1080, 1920);
}

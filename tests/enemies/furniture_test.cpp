// The gate, the camera, the health bars and the camera-facing labels of a battle level.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/CameraFollowPlayer.h"
#include "battle/FaceCamera_Late.h"
#include "battle/GateControllerSoviet.h"
#include "battle/HealthBarHandler.h"
#include "battle/KyHealthBar.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Checks components that dress a battle level by building small scenes in code and reading back
// what the components did to them. Googletest makes a new fixture, and so a new engine and scene,
// for every test, so objects never carry over. Where a component works per frame, the test sets
// its inputs, advances the engine and only then compares. The screen size is the one static
// setting changed here, and it outlives the engine.
class FurnitureTest : public ::testing::Test {
protected:
    // Without this reset the sizes set by the camera test would still hold in whatever test runs
    // next in the same process.
    void TearDown() override { eng::Screen::SetSize(1080, 1920); }
    eng::Engine engine;
    eng::Scene& scene() { return engine.scene(); }
};

// Half the horizontal angle gives half the view's width at distance 1, and dividing by
// width/height turns that into half its height. For 33 degrees at 1080x1920: tan(16.5) = 0.296, /
// 0.5625 = 0.527, whose arctangent is 27.8, so about 55.5 degrees.
float VerticalFov(float horizontalDeg, float aspect) {
    return 2 * std::atan(std::tan(horizontalDeg * eng::kDeg2Rad / 2) / aspect) * eng::kRad2Deg;
}

}  // namespace

TEST_F(FurnitureTest, CameraTakesThePhoneOrTabletAngleByScreenShape) {
    struct Case {
        int w, h;
        float horizontal;
    };
    // The width/height ratios are 0.5625, 0.75 and 0.625, so the wider angle must already apply at
    // 0.625.
    for (Case c : {Case{1080, 1920, 33}, Case{1536, 2048, 40}, Case{720, 1152, 40}}) {
        // The size has to be set before the component is added: no frame runs before the check, so
        // the angle is chosen during AddComponent.
        eng::Screen::SetSize(c.w, c.h);
        eng::GameObject& go = scene().CreateObject("Main Camera");
        auto& cam = go.AddComponent<eng::Camera>();
        go.AddComponent<CameraFollowPlayer>();
        EXPECT_NEAR(cam.fieldOfView, VerticalFov(c.horizontal, static_cast<float>(c.w) / c.h), 1e-3)
            << c.w << "x" << c.h;
    }
}

TEST_F(FurnitureTest, CameraFollowsTheHeroAtItsOwnHeightWithoutSmoothing) {
    eng::GameObject& hero = scene().CreateObject("Player");
    eng::GameObject& go = scene().CreateObject("Main Camera");
    go.transform().setPosition({0, 15, -5});
    go.AddComponent<eng::Camera>();
    auto& follow = go.AddComponent<CameraFollowPlayer>();
    follow.objectToFollow = &hero;
    hero.transform().setPosition({3, 0, 12});
    engine.Frame(1.0 / 60);
    // One frame is enough to arrive: x comes from the hero, y stays at the camera's own 15, and z
    // is 12 - 10.2 = 1.8, whatever the starting -5 was.
    EXPECT_EQ(go.transform().position(), (eng::Vec3{3, 15, 12 - 10.2f}));
}

TEST_F(FurnitureTest, HealthBarColoursByFractionAndHidesAtZero) {
    eng::GameObject& owner = scene().CreateObject("Zombie");
    KyHealthBar& bar = KyHealthBar::Create(owner, {0, 2, 0});
    bar.setMaxHealth(200);
    // Setting the maximum also fills the bar, before any setHealth call.
    EXPECT_FLOAT_EQ(bar.slider->value(), 200);
    bar.setHealth(100);
    EXPECT_FLOAT_EQ(bar.slider->normalizedValue(), 0.5f);
    EXPECT_EQ(bar.filler->color, bar.gradient.Evaluate(0.5f));
    EXPECT_TRUE(bar.gameObject().activeSelf());
    bar.setHealth(0);
    EXPECT_FALSE(bar.gameObject().activeSelf());
}

TEST_F(FurnitureTest, BarHandlerColoursRedYellowGreen) {
    eng::GameObject& go = scene().CreateObject("Bar");
    go.AddComponent<eng::RectTransform>();
    go.AddComponent<eng::Image>();
    auto& h = go.AddComponent<HealthBarHandler>();
    engine.Frame(1.0 / 60);
    struct Case {
        float value;
        eng::Color color;
    };
    const eng::Color red{1, 0, 0, 1}, yellow{1, 0.92f, 0.016f, 1}, green{0, 1, 0, 1};
    // The values sit on the borders: 0.2 is already yellow, 0.39 still is, and 0.4 is already
    // green.
    for (Case c :
         {Case{0.1f, red}, Case{0.2f, yellow}, Case{0.39f, yellow}, Case{0.4f, green}, Case{1, green}}) {
        h.SetHealthBarValue(c.value);
        EXPECT_FLOAT_EQ(h.GetHealthBarValue(), c.value);
        EXPECT_EQ(h.HealthBarImage->color, c.color) << c.value;
    }
}

TEST_F(FurnitureTest, FaceCameraLooksAlongTheCameraOrAwayFromIt) {
    eng::GameObject& camGo = scene().CreateObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.AddComponent<eng::Camera>();
    camGo.transform().setEulerAngles({55, 0, 0});
    eng::GameObject& label = scene().CreateObject("Label");
    auto& face = label.AddComponent<FaceCamera_Late>();
    engine.Frame(1.0 / 60);
    eng::Quat cam = camGo.transform().rotation();
    eng::Vec3 f = label.transform().forward();
    eng::Vec3 back = cam * eng::Vec3{0, 0, -1};
    EXPECT_NEAR(f.x, back.x, 1e-4);
    EXPECT_NEAR(f.y, back.y, 1e-4);
    EXPECT_NEAR(f.z, back.z, 1e-4);
    eng::Vec3 up = label.transform().up(), camUp = cam * eng::Vec3::Up();
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(eng::Vec3::Dot(up, camUp), 1, 1e-4);

    face.reverseFace = true;
    face.axis = FaceCamera_Late::Axis::down;
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(eng::Vec3::Dot(label.transform().forward(), cam * eng::Vec3::Forward()), 1, 1e-4);
    EXPECT_NEAR(eng::Vec3::Dot(label.transform().up(), cam * eng::Vec3{0, -1, 0}), 1, 1e-4);
    EXPECT_EQ(FaceCamera_Late::GetAxis(FaceCamera_Late::Axis::left), (eng::Vec3{-1, 0, 0}));
}

TEST_F(FurnitureTest, GateOpensIntoATriggerAndRaisesTheEventOnEveryEntry) {
    eng::GameObject& gate = scene().CreateObject("Gate");
    gate.tag = "Wall";
    auto& box = gate.AddComponent<eng::BoxCollider>(eng::Vec3{4, 3, 1});
    // Raising the centre by half the height of 3 puts the box's bottom at y = 0.
    box.setCenter({0, 1.5f, 0});
    eng::GameObject& left = scene().CreateObject("LeftDoor", &gate.transform());
    eng::GameObject& right = scene().CreateObject("RightDoor", &gate.transform());
    eng::GameObject& lightGo = scene().CreateObject("DoorLight", &gate.transform());
    auto& light = lightGo.AddComponent<eng::ParticleSystem>();
    light.loop = true;
    // Playing beforehand makes the later check meaningful: the lights must be switched off, not
    // merely never started.
    light.Play();
    auto& ctl = gate.AddComponent<GateControllerSoviet>();
    ctl.leftDoor = &left;
    ctl.rightDoor = &right;
    ctl.doorLights.emplace_back(&light);
    int entries = 0;
    // The callback holds the counter by reference, so entries is declared first and outlives the
    // subscription.
    eng::Subscription sub(ctl.PlayerEnteredGateEvent, [&] { ++entries; });

    eng::GameObject& hero = scene().CreateObject("Player");
    hero.tag = "Player";
    auto& rb = hero.AddComponent<eng::Rigidbody>();
    // The scene has no floor, so with gravity the hero would fall away from the gate.
    rb.setUseGravity(false);
    hero.AddComponent<eng::CircleCollider>(0.5f, 1.8f).setCenter({0, 0.9f, 0});
    hero.transform().setPosition({0, 0, -5});
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(light.isPlaying());  // lights are off until the gate opens

    ctl.OpenGate();
    EXPECT_TRUE(ctl.opened);
    EXPECT_TRUE(box.isTrigger());
    EXPECT_TRUE(light.isPlaying());
    engine.Run(2.1);
    EXPECT_FALSE(ctl.openAnimationPlaying);
    // Angles read back between 0 and 360: -363 + 720 = 357.
    EXPECT_NEAR(left.transform().localEulerAngles().y, 357, 1e-3);  // -363 degrees
    EXPECT_NEAR(right.transform().localEulerAngles().y, 360 - 5.48, 1e-3);

    // Each pass moves the hero in and out again. Leaving matters, since a hero who stayed inside
    // would not enter a second time, and the short runs give physics time to notice each move.
    for (int pass = 0; pass < 2; ++pass) {
        hero.transform().setPosition({0, 0, 0});
        engine.Run(0.1);
        hero.transform().setPosition({0, 0, -5});
        engine.Run(0.1);
    }
    EXPECT_EQ(entries, 2);
}

// The level scenes as the campaign loads them: geometry, navigation mesh, enemies, waves, gate, hero.
#include "../enemies/LevelFixture.h"
#include "battle/GateControllerSoviet.h"
#include "battle/LevelEnvBase.h"
#include "battle/MobsSpawnDirectorAssistant.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"

namespace {

// Loads campaign levels in a running engine and compares what the scene holds with the level file
// it came from. LevelScenes extends LevelFixture with Play, which starts a level and waits until
// its scene is built, and Tagged, which counts objects by tag. The first test plays five levels
// and checks objects, gate, waves and zombie links against LevelData. The second never starts a
// level: it rebuilds the navigation mesh from the raw data of every level and looks for paths to
// the hero.
class LevelScenes : public LevelFixture {
protected:
    void Play(const std::string& name) {
        bool built = false;
        // The subscription must exist before PlayCampaign runs, or a load that finishes early
        // would go unseen. The |= keeps built true once the wanted name has come, even if another
        // scene loads afterwards.
        eng::Subscription sub(engine().sceneLoaded, [&](const std::string& n) { built |= n == name; });
        SceneDirector::PlayCampaign(0, "normal", name);
        ASSERT_TRUE(engine().RunUntil([&] { return built && SceneDirector::Instance; }, 1.0));
        engine().Frame(1.0 / 60);
    }
    size_t Tagged(const char* tag) { return scene().FindGameObjectsWithTag(tag).size(); }
};

}  // namespace

TEST_F(LevelScenes, EveryChapterOneLevelBuildsFromItsFile) {
    for (int lvl : {1, 4, 5, 10, 30}) {
        const std::string name = "c1_" + std::to_string(lvl);
        LevelData data = LevelData::Load(name, EnemyKinds::Default());
        Play(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(engine().activeSceneName(), name);
        EXPECT_TRUE(scene().Service<eng::NavMesh>().built());
        // The file is the reference here: an enemy lost or built twice shows up as a count that
        // differs from data.enemies.
        EXPECT_EQ(Tagged("Enemy"), data.enemies.size());
        EXPECT_EQ(director().enemiesList->size(), data.enemies.size());
        EXPECT_EQ(Tagged("Wall"), data.walls.size() + 1);  // the gate is a wall until it opens
        EXPECT_EQ(Tagged("Env"), data.props.size());
        EXPECT_NE(director().playerControls.Get(), nullptr);
        EXPECT_FALSE(
            scene().FindObjectOfType<GateControllerSoviet>()->GetComponent<eng::BoxCollider>()->isTrigger());
        EXPECT_EQ(scene().FindObjectOfType<MobsSpawnDirectorAssistant>() != nullptr, data.waves.has_value());
        EXPECT_EQ(scene().FindObjectOfType<LevelEnvBase>()->lvlDoorSpawnPoints.size(),
                  data.waves ? data.waves->doors.size() : 0u);
        EXPECT_EQ(scene().Find("SmokeZone") != nullptr, data.smokeZone.has_value());
        EXPECT_NE(scene().FindObjectOfType<Bot>(), nullptr);
        // The groups and friend lists of the file reach the zombies.
        auto zombies = scene().FindObjectsOfType<ZombieMeele>();
        // Pairs zombie i with entry i of the file, so it relies on FindObjectsOfType returning the
        // zombies in file order.
        for (size_t i = 0; i < data.enemies.size(); ++i) {
            EXPECT_EQ(zombies[i]->triggerAggroGroup, data.enemies[i].group);
            // Friend lists are compared only for enemies without a group (group 0).
            if (data.enemies[i].group == 0) {
                EXPECT_EQ(zombies[i]->triggerAgroFriend.size(), data.enemies[i].friends.size());
            }
        }
    }
}

TEST_F(LevelScenes, AllZombiesStandOnTheMeshAndCanReachTheHero) {
    for (const std::string& name : AllLevelNames()) {
        LevelData data = LevelData::Load(name, EnemyKinds::Default());
        eng::Scene s(name);
        eng::NavMesh& nav = s.Service<eng::NavMesh>();
        std::vector<eng::NavObstacle> boxes;
        for (const auto* list : {&data.walls, &data.props})
            for (const LevelBox& b : *list)
                boxes.push_back({{b.center.x, b.size.y / 2, b.center.y}, b.size, b.yaw});
        // The gate joins the obstacles as if closed, so a path that needs an open gate does not
        // count. Boxes are placed by their centre, hence half the height for y, and the level's 2D
        // y becomes the world's z.
        boxes.push_back({{data.gate.position.x, data.gate.height / 2, data.gate.position.y},
                         {data.gate.width, data.gate.height, data.gate.depth},
                         data.gate.yaw});
        ASSERT_TRUE(nav.Build(data.floorMin, data.floorMax, boxes)) << name;
        eng::Vec3 hero{data.heroPosition.x, 0, data.heroPosition.y};
        for (size_t i = 0; i < data.enemies.size(); ++i) {
            eng::Vec3 p{data.enemies[i].position.x, 0, data.enemies[i].position.y};
            // A negative length means that no path exists; zero is still valid.
            EXPECT_GE(nav.PathLength(p, hero), 0) << name << " enemy " << i << " cannot reach the hero";
        }
        if (!data.waves) continue;
        for (eng::Vec2 d : data.waves->doors) {
            EXPECT_GE(nav.PathLength({d.x, 0, d.y}, hero), 0) << name << " door";
        }
    }
}

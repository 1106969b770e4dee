/*
 * Runs the decoration components on small hand-built objects: snapping to a grid, scattering
 * crystals inside an outline, drifting clouds and spawning ground particles. Where positions or
 * counts are drawn at random, the tests check bounds, or narrow the draw to one value so that an
 * exact result can be expected. Objects whose components need references or settings at start-up
 * are built inactive and activated last.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/decoration/CloudMove.h"
#include "game/decoration/GroundSpawner.h"
#include "game/decoration/RandomCrystalCluster.h"
#include "game/decoration/RoundPosition.h"
#include "tests/game/effects/EffectsTestKit.h"

namespace {

// Steps are counted per unit: 0.53 * 16 = 8.48 rounds to 8, and 8 / 16 = 0.5. Ties go to the even
// step, so 0.03125 * 16 = 0.5 gives 0 while 0.09375 * 16 = 1.5 gives 2 / 16 = 0.125.
TEST(RoundPosition, SnapsToItsStepsWithHalvesToEven) {
    struct Case {
        float value, steps, snapped;
    };
    const Case cases[] = {
        {2.5f, 1, 2}, {3.5f, 1, 4}, {-2.5f, 1, -2}, {2.4f, 1, 2}, {-0.6f, 1, -1},
        {0.53f, 16, 0.5f}, {0.03125f, 16, 0}, {0.09375f, 16, 0.125f}, {1.3f, 20, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in steps of 1/" << c.steps);
        EXPECT_NEAR(RoundPosition::Snap(c.value, c.steps), c.snapped, 1e-6f);
    }
}

TEST_F(EffectsTest, RoundPositionSnapsAfterTheFramesMovement) {
    qv::GameObject* o = qv::GameObject::Create("Piece");
    o->transform().SetPosition({0.52f, -0.45f, 3});
    // With 16 steps, 0.52 becomes 8.32, then 8 / 16 = 0.5, and -0.45 becomes -7.2, then -7 / 16 =
    // -0.4375. The z of 3 is no multiple that could reveal a snap, so the check on it only shows
    // that depth is kept.
    o->AddComponent<RoundPosition>()->ile = 16;
    Frame();
    const qv::Vec3 p = o->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, -0.4375f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}

class Crystals : public EffectsTest {
public:
    // Builds a square outline reaching `half` to each side of (1, 1), with three children named
    // Old that the cluster has to clear away. The outline, template and bounds must be in place
    // before the activation at the end.
    RandomCrystalCluster* Cluster(float half, int min, int max) {
        qv::GameObject* o = qv::GameObject::Create("Cluster");
        o->SetActive(false);
        o->transform().SetPosition({1, 1, 0});
        auto* outline = o->AddComponent<qv::PolygonCollider2D>();
        outline->points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 3; ++i) qv::GameObject::Create("Old", o);
        auto* cluster = o->AddComponent<RandomCrystalCluster>();
        cluster->prefab = engine->System<qv::ContentLibrary>().FindTemplate("board/crystal");
        cluster->randomPositions = true;
        cluster->minCrystalCount = min;
        cluster->maxCrystalCount = max;
        o->SetActive(true);
        return cluster;
    }
    // Counts by name, so leftover Old children do not show up in the result and need a check of
    // their own.
    size_t Children(RandomCrystalCluster* c) {
        size_t n = 0;
        for (qv::GameObject* child : c->gameObject().children()) n += child->name != "Old";
        return n;
    }
};

TEST_F(Crystals, ScattersTheDrawnCountInsideItsOutline) {
    RandomCrystalCluster* cluster = Cluster(0.5f, 6, 6);
    Frame();
    Frame();
    EXPECT_EQ(Children(cluster), 6u) << "equal bounds draw that count";
    EXPECT_TRUE(Logged("welp 3"));
    EXPECT_TRUE(Logged("Added 6, tries 6")) << "every point of the square lies inside";
    for (qv::GameObject* child : cluster->gameObject().children()) {
        EXPECT_NE(child->name, "Old") << "the old crystals are gone";
        // The cluster stands at (1, 1), so that offset is taken off before comparing with the half
        // width of 0.5.
        const qv::Vec3 p = child->transform().position();
        EXPECT_LE(std::abs(p.x - 1), 0.5f);
        EXPECT_LE(std::abs(p.y - 1), 0.5f);
    }
    EXPECT_FALSE(cluster->gameObject().GetComponent<qv::PolygonCollider2D>()->enabled()) << "the outline is only a test";
}

TEST_F(Crystals, AnOutlineTooSmallEndsEmptyAfterItsTries) {
    RandomCrystalCluster* cluster = Cluster(0.0005f, 10, 14);
    Frame();
    Frame();
    EXPECT_EQ(Children(cluster), 0u);
    // The wanted count is drawn from 10 to 14, yet the line is exact: the limit of 100 tries does
    // not depend on the draw.
    EXPECT_EQ(Lines({"Added "}), std::vector<std::string>{"Added 0, tries 100"});
}

TEST_F(EffectsTest, CloudsDriftRightAndComeBackFromTheLeft) {
    qv::GameObject* o = qv::GameObject::Create("Cloud");
    auto* cloud = o->AddComponent<CloudMove>();
    Frame();
    EXPECT_GE(cloud->speed, CloudMove::MIN_SPEED);
    EXPECT_LE(cloud->speed, CloudMove::MAX_SPEED);
    const qv::Vec3 start = o->transform().position();
    EXPECT_LE(std::abs(start.x), 5.01f);
    EXPECT_LE(std::abs(start.y), CloudMove::MAX_Y);
    Run(1.0);
    EXPECT_NEAR(o->transform().position().x - start.x, cloud->speed * 1.0f, 0.01f);

    // This x lies past the right limit, so the next frame must put the cloud back at a random
    // place on the left, between -8 and -4.7, with its depth unchanged.
    o->transform().SetPosition({3.3f, 0, 2});
    Frame();
    const qv::Vec3 back = o->transform().position();
    EXPECT_LE(back.x, -4.7f);
    EXPECT_GE(back.x, -8.0f);
    EXPECT_FLOAT_EQ(back.z, 2.0f);
}

TEST_F(EffectsTest, GroundParticlesAppearOnTheRowsAndKeepComing) {
    qv::GameObject* o = qv::GameObject::Create("Ground");
    o->SetActive(false);
    auto* spawner = o->AddComponent<GroundSpawner>();
    spawner->particle = engine->System<qv::ContentLibrary>().FindTemplate("board/crystal");
    // A chance of 1 and equal interval bounds take the randomness out of the timing. Particles
    // come at about 0, 0.5, 1, 1.5 and 2 seconds, and stopping at 2.2 stays well clear of the
    // sixth at 2.5.
    spawner->particleSpawnChance = 1;
    spawner->spawnFrequency = {0.5f, 0.5f};
    o->SetActive(true);
    Run(2.2);
    const auto& made = o->children();
    EXPECT_EQ(made.size(), 5u) << "one at once, then one every half second";
    for (qv::GameObject* p : made) {
        const qv::Vec3 at = p->transform().localPosition();
        EXPECT_LE(std::abs(at.x), 2.5f);
        // Equal to its own floor means a whole number, so the rows allowed are -2, -1, 0 and 1.
        EXPECT_EQ(at.y, std::floor(at.y));
        EXPECT_GE(at.y, -2.0f);
        EXPECT_LE(at.y, 1.0f);
    }

    qv::GameObject* bare = qv::GameObject::Create("BareGround");
    bare->SetActive(false);
    bare->AddComponent<GroundSpawner>()->particleSpawnChance = 1;
    bare->SetActive(true);
    Frame();
    EXPECT_TRUE(Logged("Ground: Missing particle game object!"));
}

} // namespace

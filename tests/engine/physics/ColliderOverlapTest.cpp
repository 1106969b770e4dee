/*
 * Checks which colliders contain a point, asking both a single collider and the scene-wide queries
 * of Physics2D. One test walks a table whose build functions place an object and attach a box or
 * polygon; the others build small hierarchies to check inherited transforms, switched-off objects,
 * the order of hits and the tag filter. Query points are in world coordinates, while sizes,
 * offsets and polygon points are in the object's own space. Objects stay in the scene until
 * destroyed, so leftovers would change the hit counts of later queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace qv {
namespace {

class ColliderOverlapTest : public ::testing::Test {
protected:
    // No test names this member, but GameObject::Create and the Physics2D queries are static calls
    // that take no engine, so one has to be alive around them.
    Engine engine{{.logToStderr = false, .readEnvironment = false}};
};

// A row of the table. The build function sets the transform, adds the collider and returns it;
// inside is the answer expected for point.
struct ShapeCase {
    std::string name;
    std::function<Collider2D*(GameObject&)> build;
    Vec2 point;
    bool inside;
};

// The size is the full width and height, not half of it: {1, 1} reaches 0.5 to each side of the
// offset, and a point exactly on that edge counts as inside.
BoxCollider2D* Box(GameObject& o, Vec2 size, Vec2 offset = {}) {
    auto* box = o.AddComponent<BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    return box;
}

// An L: the square 0..2 x 0..2 without its upper-right quarter.
PolygonCollider2D* Ell(GameObject& o) {
    auto* poly = o.AddComponent<PolygonCollider2D>();
    // The points go round the outline once and the last joins back to the first. The inner corner
    // at (1, 1) makes the shape concave, so a test against its convex hull would give wrong
    // answers.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    return poly;
}

TEST_F(ColliderOverlapTest, PointInShapeFollowsTheTransform) {
    const ShapeCase cases[] = {
        {"unit box centre", [](GameObject& o) { return Box(o, {1, 1}); }, {0, 0}, true},
        {"unit box just outside", [](GameObject& o) { return Box(o, {1, 1}); }, {0.51f, 0}, false},
        {"box edge counts", [](GameObject& o) { return Box(o, {1, 1}); }, {0.5f, 0.2f}, true},
        {"offset box", [](GameObject& o) { return Box(o, {1, 1}, {3, 0}); }, {3.4f, 0}, true},
        {"offset box leaves origin", [](GameObject& o) { return Box(o, {1, 1}, {3, 0}); }, {0, 0}, false},
        {"moved box",
         [](GameObject& o) {
             // The 2 x 2 box now spans x 9..11 and y 4..6, so (10.9, 5.9) lies just inside a
             // corner.
             o.transform().SetPosition({10, 5, 0});
             return Box(o, {2, 2});
         },
         {10.9f, 5.9f}, true},
        {"long box rotated 90 degrees is tall",
         [](GameObject& o) {
             // The quarter turn makes the 4 x 1 box 1 wide and 4 high. It reaches y = 2, so 1.8 is
             // inside.
             o.transform().SetEulerAngles({0, 0, 90});
             return Box(o, {4, 1});
         },
         {0, 1.8f}, true},
        {"long box rotated 90 degrees is narrow",
         [](GameObject& o) {
             // The half width is now 0.5, so x = 1.8 is outside, though the unrotated box would
             // hold it.
             o.transform().SetEulerAngles({0, 0, 90});
             return Box(o, {4, 1});
         },
         {1.8f, 0}, false},
        {"box rotated 45 degrees: corner of the unrotated box is out",
         [](GameObject& o) {
             // The turned box is the diamond |x| + |y| <= 1.414, and 0.95 + 0.95 = 1.9 lies
             // outside. A test against its axis-aligned bounds, which reach 1.414 on both axes,
             // would accept the point.
             o.transform().SetEulerAngles({0, 0, 45});
             return Box(o, {2, 2});
         },
         {0.95f, 0.95f}, false},
        {"box rotated 45 degrees: tip on the x axis is in",
         [](GameObject& o) {
             // The tip lies at the square root of 2, about 1.414, so 1.4 is inside although the
             // unrotated box ends at 1.
             o.transform().SetEulerAngles({0, 0, 45});
             return Box(o, {2, 2});
         },
         {1.4f, 0}, true},
        {"scaled box",
         [](GameObject& o) {
             // The half extents become 1.5 and 0.25, which just take in (1.4, 0.2).
             o.transform().SetLocalScale({3, 0.5f, 1});
             return Box(o, {1, 1});
         },
         {1.4f, 0.2f}, true},
        {"scaled box squeezed in y",
         [](GameObject& o) {
             // In y the box now ends at 0.25, so 0.3 is outside; unscaled it would reach 0.5.
             o.transform().SetLocalScale({3, 0.5f, 1});
             return Box(o, {1, 1});
         },
         {0, 0.3f}, false},
        {"scale also scales the offset",
         [](GameObject& o) {
             // The centre moves from x = 1 to 2 and the width doubles, so the box spans 1..3. With
             // the offset left unscaled it would end at 2 and miss 2.9.
             o.transform().SetLocalScale({2, 2, 1});
             return Box(o, {1, 1}, {1, 0});
         },
         {2.9f, 0}, true},
        {"mirrored by negative scale",
         [](GameObject& o) {
             // The offset 2 lands at -2, and the box must still hold points although its scale is
             // negative.
             o.transform().SetLocalScale({-1, 1, 1});
             return Box(o, {1, 1}, {2, 0});
         },
         {-2, 0}, true},
        {"concave polygon: inside the foot", [](GameObject& o) { return Ell(o); }, {1.5f, 0.5f}, true},
        {"concave polygon: inside the stem", [](GameObject& o) { return Ell(o); }, {0.5f, 1.5f}, true},
        {"concave polygon: the notch is outside", [](GameObject& o) { return Ell(o); }, {1.5f, 1.5f}, false},
        {"concave polygon rotated 180 degrees",
         [](GameObject& o) {
             // A half turn takes (1.5, 0.5), inside the foot, to (-1.5, -0.5).
             o.transform().SetEulerAngles({0, 0, 180});
             return Ell(o);
         },
         {-1.5f, -0.5f}, true},
        {"polygon with too few points holds nothing",
         [](GameObject& o) {
             auto* poly = o.AddComponent<PolygonCollider2D>();
             // Two points enclose no area, so the answer is no even for (0.5, 0.5), which lies on
             // the line between them.
             poly->points = {{0, 0}, {1, 1}};
             return poly;
         },
         {0.5f, 0.5f}, false},
    };
    for (const ShapeCase& c : cases) {
        GameObject* object = GameObject::Create(c.name);
        Collider2D* collider = c.build(*object);
        EXPECT_EQ(collider->OverlapPoint(c.point), c.inside) << c.name;
        std::vector<Collider2D*> hits = Physics2D::OverlapPointAll(c.point);
        EXPECT_EQ(hits.size(), c.inside ? 1u : 0u) << c.name;
        // No step runs in this loop, so the object has to go at once: many of the shapes overlap,
        // and one left behind would add hits to the next cases.
        Object::DestroyImmediate(object);
    }
}

TEST_F(ColliderOverlapTest, ParentTransformsCarryTheChild) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child", parent);
    // The parent's scale applies first, then its rotation, then its position: (1, 0) becomes (2,
    // 0), then (0, 2), then (5, 2). The unit box doubles as well and spans x 4..6 and y 1..3.
    child->transform().SetLocalPosition({1, 0, 0}); // world (5, 2)
    Box(*child, {1, 1});
    EXPECT_EQ(Physics2D::OverlapPointAll({5, 2.9f}).size(), 1u);
    // Without the parent's rotation the box would be centred on (7, 0) and hold this point on its
    // edge.
    EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}).size(), 0u);
}

TEST_F(ColliderOverlapTest, SkipsInactiveObjectsAndDisabledColliders) {
    GameObject* shown = GameObject::Create("shown");
    BoxCollider2D* visible = Box(*shown, {1, 1});
    GameObject* hidden = GameObject::Create("hidden");
    Box(*hidden, {1, 1});
    hidden->SetActive(false);
    GameObject* parentOff = GameObject::Create("parentOff");
    // The child stays active itself; it is skipped because its parent is switched off.
    Box(*GameObject::Create("child", parentOff), {1, 1});
    parentOff->SetActive(false);
    GameObject* disabledHolder = GameObject::Create("disabled");
    Box(*disabledHolder, {1, 1})->SetEnabled(false);

    // All four boxes cover the origin, so a single hit shows that each of the three ways of
    // switching off works.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{visible}));
}

TEST_F(ColliderOverlapTest, EveryHitInSceneOrderAndByTag) {
    GameObject* back = GameObject::Create("back");
    back->tag = "Tile";
    GameObject* front = GameObject::Create("front");
    front->tag = "Tower";
    // Created after front but placed under back. Hits follow the hierarchy, not the order of
    // creation: back's colliders as they were added, then its child, then front.
    GameObject* nested = GameObject::Create("nested", back);
    nested->tag = "Tower";
    BoxCollider2D* b1 = Box(*back, {4, 4});
    PolygonCollider2D* b2 = back->AddComponent<PolygonCollider2D>();
    b2->points = {{-1, -1}, {1, -1}, {0, 1}};
    BoxCollider2D* n = Box(*nested, {1, 1});
    BoxCollider2D* f = Box(*front, {2, 2});
    Box(*front, {1, 1}, {10, 10}); // elsewhere

    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{b1, b2, n, f}));
    // The filter looks at the collider's own object, so nested is found although its parent has
    // another tag.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, "Tower"), (std::vector<Collider2D*>{n, f}));
    // The single query gives the first hit of the same order, or null when nothing is there.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b1);
    EXPECT_EQ(Physics2D::OverlapPoint({50, 50}), nullptr);
}

} // namespace
} // namespace qv

/*
 * Checks transform arithmetic through a parent and child: conversion between local and world
 * space, Euler angles, reparenting and lookup of children. The fixture makes the pair fresh for
 * each test, and the expected values are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

// Rotation goes through floating-point trigonometry, so results are compared within a small
// tolerance instead of exactly.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false}};
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
};

TEST_F(TransformTest, WorldPositionGoesThroughParentRotationAndScale) {
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns by 90
    // degrees to (0,2,0) and moves to (10,2,0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 1});
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3f);

    child->transform().SetPosition({10, 4, 0});
    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), turned back it is
    // (4,0,0), and halved (2,0,0).
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint({3, 1, 0})),
               {3, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 45}, Vec3{30, 0, 0}, Vec3{0, 60, 0}, Vec3{10, 20, 30}}) {
        Quaternion q = Quaternion::Euler(e);
        ExpectNear(q.eulerAngles(), e);
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceUnlessAsked) {
    parent->transform().SetLocalPosition({5, 5, 0});
    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({1, 1, 0});
    child->transform().SetLocalPosition({1, 0, 0});

    child->SetParent(other);
    ExpectNear(child->transform().position(), {6, 5, 0});
    // The child stays at (6,5,0) in the world, so its local position becomes (6,5,0) - (1,1,0) =
    // (5,4,0).
    ExpectNear(child->transform().localPosition(), {5, 4, 0});

    // With false the local (5,4,0) is kept and the world position moves instead: (5,5,0) + (5,4,0)
    // = (10,9,0).
    child->SetParent(parent, false);
    ExpectNear(child->transform().position(), {10, 9, 0});
    EXPECT_EQ(parent->children().back(), child);
    EXPECT_TRUE(other->children().empty());

    parent->SetParent(child); // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, ChildPathsAndIndices) {
    GameObject* grandchild = GameObject::Create("leaf", child);
    EXPECT_EQ(parent->FindChild("child/leaf"), grandchild);
    EXPECT_EQ(parent->transform().Find("child/leaf"), &grandchild->transform());
    EXPECT_EQ(parent->FindChild("child/none"), nullptr);
    EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
    // An index past the last child gives null, as does a path that leads to no child.
    EXPECT_EQ(parent->transform().GetChild(1), nullptr);
    EXPECT_EQ(grandchild->root(), parent);
}

} // namespace

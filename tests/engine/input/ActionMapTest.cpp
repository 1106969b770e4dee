/*
 * Checks that named actions follow the keys bound to them. ActionMap and Input are systems of one
 * engine: a key event, injected directly or by pressing an action, takes effect at the next Frame,
 * after which the action can be queried. No controller service is set up here.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"

namespace qv {
namespace {

class ActionMapTest : public ::testing::Test {
protected:
    // The body may use actions although it is declared further down, since all members are
    // initialized before it runs.
    ActionMapTest() {
        actions.Bind("place", {SDLK_SPACE, SDLK_RETURN}, {{2}});
        // The second value marks the negative side of a controller axis, so left is axis 0 pushed
        // negative.
        actions.Bind("left", {SDLK_LEFT, SDLK_a}, {{0, true}});
    }
    void Frame(float dt = 0.05f) { engine.Step(dt); }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    ActionMap& actions = engine.System<ActionMap>();
    Input& input = engine.System<Input>();
};

TEST_F(ActionMapTest, PressingAnActionGoesThroughItsKey) {
    ASSERT_TRUE(actions.Press("place"));
    Frame();
    // Press stands in for the first key bound to the action, here space and not return.
    EXPECT_TRUE(input.GetKeyDown(SDLK_SPACE));
    EXPECT_TRUE(actions.GetActionDown("place"));
    EXPECT_TRUE(actions.GetAction("place"));
    EXPECT_FALSE(actions.GetAction("left"));
    Frame();
    EXPECT_FALSE(actions.GetActionDown("place"));
    EXPECT_TRUE(actions.GetAction("place"));
    actions.Release("place");
    Frame();
    EXPECT_TRUE(actions.GetActionUp("place"));
    EXPECT_FALSE(actions.GetAction("place"));
}

TEST_F(ActionMapTest, AnyBoundKeyTriggersTheAction) {
    input.InjectKeyDown(SDLK_a);
    Frame();
    EXPECT_TRUE(actions.GetActionDown("left"));
    EXPECT_FALSE(actions.GetActionDown("place"));
}

TEST_F(ActionMapTest, RebindingReplacesTheKeys) {
    actions.Bind("place", {SDLK_p});
    input.InjectKeyDown(SDLK_SPACE);
    Frame();
    EXPECT_FALSE(actions.GetActionDown("place"));
    input.InjectKeyDown(SDLK_p);
    Frame();
    EXPECT_TRUE(actions.GetActionDown("place"));
}

TEST_F(ActionMapTest, UnknownOrKeylessActionsAreNeverActive) {
    actions.Bind("options", {}, {{4}});
    // Press needs a key to send. This action has just a controller binding, so it fails like an
    // unknown name.
    EXPECT_FALSE(actions.Press("options"));
    EXPECT_FALSE(actions.Press("nowhere"));
    Frame();
    EXPECT_FALSE(actions.GetAction("nowhere"));
    EXPECT_FALSE(actions.GetActionDown("options")) << "no controller service, no controller input";
}

TEST_F(ActionMapTest, HeldKeyRepeatsAtTheKeyRate) {
    actions.keyRepeat = {0.2f, 0.1f};
    actions.Press("left");
    std::vector<int> fired;
    for (int frame = 0; frame < 8; ++frame) {
        Frame(0.05f);
        if (actions.GetActionRepeating("left")) fired.push_back(frame);
    }
    // At 0.05 s a frame, the 0.2 s delay ends at frame 4 and the 0.1 s interval at frame 6; the
    // next repeat would be frame 8, past the loop.
    EXPECT_EQ(fired, (std::vector<int>{0, 4, 6}));
}

} // namespace
} // namespace qv

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "game/level/Hint.h"
#include "game/sim/Simulator.h"
#include "tests/support/PerformActions.h"

// The hint as the player meets it in the game scene: asked with its button or its key, shown
// as a ghost of the offered tower on the hinted tile or as words when only undoing helps, and
// gone after its few seconds or as soon as the board changes.

namespace {

struct HintRun {
    Simulator sim;
    explicit HintRun(const std::string& level) : sim(Options(level)) {
        std::string error;
        EXPECT_TRUE(sim.Open(error)) << error;
    }
    static SimOptions Options(const std::string& level) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/" + level;
        return options;
    }
    void Do(const std::string& text) { PerformActions(sim, text); }
    // Frames run until the search's answer shows (it runs on its own thread).
    void AwaitAnswer() {
        Hint* hint = Hint::instance.value().get();
        ASSERT_NE(hint, nullptr);
        hint->Wait();
        sim.RunFor(0.05);
    }
    static qv::GameObject* GhostOn(int x, int y) {
        GameManager* gm = GameManager::instance.get();
        Tile* tile = gm && gm->tileset ? gm->tileset->GetTileAt(x, y, false) : nullptr;
        return tile ? tile->gameObject().FindChild("HintGhost") : nullptr;
    }
    static std::string Words() {
        qv::GameObject* message = qv::GameObject::Find("HintMessage");
        if (!message || !message->activeInHierarchy()) return "";
        qv::GameObject* text = message->FindChild("Text");
        return text && text->GetComponent<qv::Text>() ? text->GetComponent<qv::Text>()->text() : "";
    }
};

TEST(HintTest, TheButtonShowsTheOfferedTowerAsAGhostOnItsTileForAFewSeconds) {
    HintRun run("two_turns_astray.json");
    qv::GameObject* button = qv::GameObject::Find("HintButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<qv::Button>()->interactable());
    run.sim.ClickOn(*button);
    run.AwaitAnswer();

    qv::GameObject* ghost = HintRun::GhostOn(4, 1);
    ASSERT_NE(ghost, nullptr) << "no ghost on the hinted tile (4, 1)";
    qv::GameObject* body = ghost->FindChild("Body");
    ASSERT_NE(body, nullptr);
    auto* picture = body->GetComponent<qv::SpriteRenderer>();
    const qv::ObjectTemplate* offered = GameManager::instance->towerButton->towerPrefab;
    EXPECT_EQ(picture->sprite(), TowerSpawnerPro::BodySpriteOf(offered)) << "the ghost is the tower offered now";
    EXPECT_LT(picture->color().a, 1.0f) << "a ghost shows through";
    EXPECT_EQ(HintRun::Words(), "");

    run.sim.RunFor(4.5);
    EXPECT_EQ(HintRun::GhostOn(4, 1), nullptr) << "the ghost is gone after its seconds";
}

TEST(HintTest, TheKeyAfterTwoWrongTurnsSaysHowManyToUndoUntilTheBoardChanges) {
    HintRun run("two_turns_astray.json");
    run.Do("place 1 3; place 4 1");
    qv::Input::Current().InjectKeyDown(SDLK_h);
    run.sim.RunFor(0.05);
    qv::Input::Current().InjectKeyUp(SDLK_h);
    run.AwaitAnswer();
    EXPECT_EQ(HintRun::Words(), "No win from here: undo 2 turns");
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(HintRun::GhostOn(x, y), nullptr) << x << "," << y;

    // One undo later the words no longer fit the board: they go, and the next answer is its own.
    run.Do("undo");
    EXPECT_EQ(HintRun::Words(), "");
    run.Do("hint");
    EXPECT_EQ(HintRun::Words(), "No win from here: undo 1 turn");
    run.Do("undo; hint");
    EXPECT_EQ(HintRun::Words(), "");
    EXPECT_NE(HintRun::GhostOn(4, 1), nullptr);
}

TEST(HintTest, AWonLevelOffersNoHint) {
    HintRun run("two_turns_astray.json");
    run.Do("place 4 1; place 2 1; place 2 2");
    ASSERT_TRUE(run.sim.State("")["won"].get<bool>());
    EXPECT_FALSE(Hint::Show());
    run.sim.RunFor(0.1);
    EXPECT_FALSE(qv::GameObject::Find("HintButton")->GetComponent<qv::Button>()->interactable());
}

} // namespace

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/TimelinePlayer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Tileset.h"
#include "game/board/WarpSwitch.h"
#include "game/controls/FullScreenTransition.h"
#include "game/decoration/TeleporterScript.h"
#include "game/level/PlaceTower.h"
#include "game/level/SwitchCutsceneScript.h"
#include "game/level/WarpZoneDoneAnimScript.h"
#include "tests/game/session/GameSessionKit.h"

// Warps, their screens and the edge teleporters as a player meets them in the game scene.

namespace {

// The edges of the board in world units.
constexpr float kLeft = -2.9f, kRight = 3.1f, kBottom = -2.5f, kTop = 2.3f;

// A board that wraps round shows a seam on each edge, and each seam's mote drifts along its own
// edge for good: it never leaves the line, wherever its way points put it first.
TEST(WarpsInPlayTest, AnEdgeWrappingLevelShowsItsTeleportersDriftingAlongTheEdges) {
    GameSession game({.scene = "WINTER2"});
    ASSERT_TRUE(game.opened());
    EXPECT_FALSE(game.Logged("Missing prefab!"));
    for (const char* seam : {"SeamLeft", "SeamRight", "SeamTop", "SeamBottom"})
        EXPECT_EQ(GameSession::Count(seam), 1u) << seam;

    struct Mote {
        const char* name;
        bool vertical; // moves along x = edge, else along y = edge
        float edge;
    };
    const std::vector<Mote> motes = {{"TeleporterLeft", true, kLeft},
                                     {"TeleporterRight", true, kRight},
                                     {"TeleporterBottom", false, kBottom},
                                     {"TeleporterTop", false, kTop}};
    std::vector<qv::Vec3> first;
    std::vector<float> farthest(motes.size(), 0);
    for (const Mote& m : motes) {
        qv::GameObject* mote = qv::GameObject::Find(m.name);
        ASSERT_NE(mote, nullptr) << m.name;
        ASSERT_NE(mote->GetComponent<TeleporterScript>(), nullptr);
        first.push_back(mote->transform().position());
    }
    // Two minutes cover at least three legs of every mote.
    for (int sample = 0; sample < 24; ++sample) {
        game.Wait(5);
        for (const Mote& m : motes) {
            const qv::Vec3 p = qv::GameObject::Find(m.name)->transform().position();
            const float across = m.vertical ? p.x : p.y;
            const float along = m.vertical ? p.y : p.x;
            EXPECT_NEAR(across, m.edge, 1e-3) << m.name << " at " << game.engine().time.time << " s";
            EXPECT_GE(along, (m.vertical ? kBottom : kLeft) - 1e-3) << m.name;
            EXPECT_LE(along, (m.vertical ? kTop : kRight) + 1e-3) << m.name;
            const size_t i = static_cast<size_t>(&m - motes.data());
            farthest[i] = std::max(farthest[i], std::abs(along - (m.vertical ? first[i].y : first[i].x)));
        }
    }
    for (size_t i = 0; i < motes.size(); ++i)
        EXPECT_GT(farthest[i], 1.0f) << motes[i].name << " drifts along its edge";
}

// A board that does not wrap has no teleporters.
TEST(WarpsInPlayTest, ABoardThatDoesNotWrapHasNoTeleporters) {
    GameSession game({.scene = "WINTER1"});
    ASSERT_TRUE(game.opened());
    EXPECT_EQ(GameSession::Count("edgeTeleporters"), 0u);
}

// Building on the warp closes the screen with the wipe from 1 s to 2.5 s after the build; the
// warp level loads behind the closed screen, which then fades open in 1 s and the effect goes.
// Winning the warp level then shows its badge, which swells and drops away.
TEST(WarpsInPlayTest, AWarpJumpClosesTheScreenAndTheWarpLevelsWinShowsItsBadge) {
    GameSession game({.scene = "LVL4"});
    ASSERT_TRUE(game.opened());
    auto* transition = game.gm().gameObject().GetComponent<FullScreenTransition>();
    ASSERT_NE(transition, nullptr) << "the level controller carries the screen's transition";
    EXPECT_FALSE(transition->effectEnabled());

    game.Play("place 1 1"); // powers the switch: the warp opens on (0, 1)
    ASSERT_EQ(game.Scene(), "LVL4");
    // The build on the warp, frame by frame: the screen is open for the first second, part way
    // closed at 1.75 s and closed when the warp level loads at 2.5 s.
    ASSERT_EQ(PlaceTower(0, 1).Execute(game.gm()), PlaceTower::Refusal::None);
    const double built = game.engine().time.time;
    auto runTo = [&](double seconds) {
        while (game.engine().time.time - built < seconds && game.Scene() == "LVL4") game.sim().StepFrame();
    };
    runTo(0.9);
    EXPECT_TRUE(transition->effectEnabled());
    EXPECT_EQ(transition->cutoffMix, 0.0f);
    runTo(1.75);
    EXPECT_NEAR(transition->cutoffMix, 0.5f, 0.05f) << "ease-in-out: halfway at the middle";
    float cutoffAtLoad = -1;
    for (int frame = 0; frame < 120 && game.Scene() == "LVL4"; ++frame) {
        cutoffAtLoad = transition->cutoffMix;
        game.sim().StepFrame();
    }
    ASSERT_EQ(game.Scene(), "WARP5");
    EXPECT_NEAR(game.engine().time.time - built, 2.5, 0.05);
    EXPECT_NEAR(cutoffAtLoad, 1.0f, 1e-3) << "the screen is closed when the warp level loads";
    game.Wait(0.5);
    EXPECT_TRUE(transition->effectEnabled());
    EXPECT_GT(transition->fadeMix, 0.0f);
    EXPECT_LT(transition->fadeMix, 1.0f);
    game.Wait(1.0);
    EXPECT_FALSE(transition->effectEnabled()) << "open again 1 s after the load";

    qv::GameObject* badge = game.gm().warpdoneanim.get();
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->GetComponent<WarpZoneDoneAnimScript>(), nullptr);
    EXPECT_FALSE(badge->activeSelf());
    game.sim().Settle();
    game.Play("place 0 0; place 2 1");
    ASSERT_TRUE(game.sim().State("")["won"].get<bool>());
    double shown = -1;
    for (int frame = 0; frame < 400 && shown < 0; ++frame) {
        game.sim().StepFrame();
        if (badge->activeSelf()) shown = game.engine().time.time;
    }
    ASSERT_GE(shown, 0) << "the badge shows about 2 s into the win";
    auto runToBadge = [&](double seconds) {
        while (game.engine().time.time - shown < seconds) game.sim().StepFrame();
    };
    // Halfway through its long swell (0.55 s to 2.05 s): between 2 and 2.2 times, rising.
    runToBadge(1.3);
    const qv::Transform& t = badge->transform();
    EXPECT_GT(t.localScale().x, 2.0f);
    EXPECT_LT(t.localScale().x, 2.2f);
    EXPECT_GT(t.localPosition().y, 0.5f);
    EXPECT_LT(t.localPosition().y, 0.6f);
    // Its moves take 0.3 + 0.25 + 1.5 + 0.15 + 0.5 s (each step starts on the frame after the
    // last move ended): it has risen to 0.7 by 2.3 s, is falling at 2.6 s and gone by 3.1 s.
    runToBadge(2.3);
    EXPECT_NEAR(t.localPosition().y, 0.7f, 0.02f);
    runToBadge(2.6);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_LT(t.localPosition().y, 0.0f);
    EXPECT_LT(t.localScale().x, 2.2f) << "shrinking";
    runToBadge(3.1);
    EXPECT_FALSE(badge->activeSelf());
}

// The first visit of the level from which warp switches open plays the cut-scene: the unlock is
// stored at once, the interface is covered in the level's ambient colour, and when it is over
// the board and its switch stand, nothing of the cut-scene is left in sight and the level plays.
TEST(WarpsInPlayTest, TheFirstVisitOfAWarpSwitchLevelPlaysTheCutsceneAndUnlocksTheSwitches) {
    GameSession game({.scene = "LVL7"}); // opening waits until the cut-scene is over
    ASSERT_TRUE(game.opened());
    EXPECT_TRUE(game.store().warpSwitchesUnlocked);
    qv::GameObject* cutscene = qv::GameObject::Find("WarpCutscene");
    ASSERT_NE(cutscene, nullptr);
    auto* script = cutscene->GetComponent<SwitchCutsceneScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->uiMask);
    for (auto* sprite : script->uiMask->GetComponentsInChildren<qv::SpriteRenderer>(true))
        EXPECT_EQ(sprite->color(), game.gm().ambientColor) << sprite->gameObject().name;
    EXPECT_FALSE(script->uiMask->activeSelf());
    for (auto& board : script->tilesets) EXPECT_FALSE(board->activeSelf()) << board->name;
    ASSERT_TRUE(game.gm().tileset);
    EXPECT_TRUE(game.gm().tileset->gameObject().activeSelf());
    WarpSwitch* own = game.gm().tileset->gameObject().GetComponentInChildren<WarpSwitch>(true);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->gameObject().activeInHierarchy());
    EXPECT_FALSE(script->director->GetComponent<qv::TimelinePlayer>()->isPlaying());

    game.Play("place 2 2; place 3 1");
    EXPECT_TRUE(game.sim().State("")["won"].get<bool>()) << "the level plays on after the cut-scene";
}

// The cut-scene's run on the level's own board: every board shown for 1.5 s, then the timeline
// puts the level's board away for the extra boards with their switches and brings it back with
// its own switch; no tower can be picked until it is over, and the level select it closes.
TEST(WarpsInPlayTest, TheCutsceneShowsEveryBoardFirstThenSwapsThemByItsTimeline) {
    GameSession game({.scene = "LVL7"});
    ASSERT_TRUE(game.opened());
    game.OpenLevelSelect();
    qv::GameObject* cutscene = game.engine().System<qv::ContentLibrary>().Instantiate("controls/warp_cutscene");
    ASSERT_NE(cutscene, nullptr);
    auto* script = cutscene->GetComponent<SwitchCutsceneScript>();
    const double made = game.engine().time.time;
    auto runTo = [&](double seconds) {
        while (game.engine().time.time - made < seconds) game.sim().StepFrame();
    };
    qv::GameObject& board = game.gm().tileset->gameObject();
    qv::GameObject& own = game.gm().tileset->gameObject().GetComponentInChildren<WarpSwitch>(true)->gameObject();
    ASSERT_EQ(script->tilesets.size(), 2u);
    qv::GameObject& first = *script->tilesets[0];
    qv::GameObject& second = *script->tilesets[1];

    runTo(0.2);
    EXPECT_EQ(script->currentTileset.get(), &board);
    EXPECT_TRUE(board.activeSelf() && first.activeSelf() && second.activeSelf()) << "every board shown";
    EXPECT_FALSE(script->readyToStart);
    EXPECT_GT(game.gm().buildTowerButtonLockTime, 0) << "no tower while the cut-scene runs";
    EXPECT_TRUE(game.menus().LevelsShown());

    struct Moment {
        double at; // seconds after the cut-scene was made
        bool board, first, second, ownSwitch;
    };
    // The timeline starts at 1.5 s; its clips: own board 0-1 and 4.2-6.6, first board 1-2.6,
    // second board 2.6-4.2, own switch from 5.0.
    for (const Moment m : {Moment{1.7, true, false, false, false}, Moment{3.0, false, true, false, false},
                           Moment{4.6, false, false, true, false}, Moment{6.0, true, false, false, false},
                           Moment{7.2, true, false, false, true}}) {
        runTo(m.at);
        EXPECT_EQ(board.activeSelf(), m.board) << m.at;
        EXPECT_EQ(first.activeSelf(), m.first) << m.at;
        EXPECT_EQ(second.activeSelf(), m.second) << m.at;
        EXPECT_EQ(own.activeSelf(), m.ownSwitch) << m.at;
        if (m.first) {
            EXPECT_TRUE(first.GetComponentInChildren<WarpSwitch>(true)->gameObject().activeSelf());
        }
        if (m.second) {
            EXPECT_TRUE(second.GetComponentInChildren<WarpSwitch>(true)->gameObject().activeSelf());
        }
    }
    EXPECT_FALSE(game.menus().LevelsShown()) << "the cut-scene closes the level select";
    runTo(8.3);
    EXPECT_TRUE(board.activeSelf() && own.activeSelf());
    EXPECT_FALSE(script->uiMask->activeSelf());
    EXPECT_LE(game.gm().buildTowerButtonLockTime, 0);
}

} // namespace

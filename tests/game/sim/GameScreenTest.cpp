/*
 * Opens whole levels in the simulator and reads back the scene objects that surround the board. A
 * test builds a ScreenRun, checks that it opened, drives it with action strings and then looks up
 * live objects by name, tag or component. Those lookups are static and take no simulator, so a run
 * has to be open before they are used. Where a state may be over before an action returns, a small
 * component watches the animator frame by frame instead.
 */
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/MineScript.h"
#include "game/board/PatternMarks.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/TowerScript.h"
#include "game/controls/GroundFill.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/sim/Simulator.h"
#include "tests/support/PerformActions.h"
#include "tests/support/TempFolder.h"

// What the game screen shows around the board, opened as a player opens a level: the year in
// play, the quit button, the marks of a mine's pattern and the ground under any screen shape.

namespace {

// A constructor cannot use the ASSERT macros, which return from the function they stand in, so a
// failed open is kept in `opened` and each test asserts on it before touching the scene.
struct ScreenRun {
    Simulator sim;
    bool opened = false;
    explicit ScreenRun(const std::string& scene, int width = 0, int height = 0, const std::string& levelFile = "")
        : sim(Options(scene, width, height, levelFile)) {
        std::string error;
        opened = sim.Open(error);
        EXPECT_TRUE(opened) << error;
    }
    // Static because it runs while `sim` is still being initialised, before the object is
    // complete.
    static SimOptions Options(const std::string& scene, int width, int height, const std::string& levelFile) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        // The scene name is left unset when a level file is given, so only one of the two picks
        // the level.
        if (levelFile.empty()) options.scene = scene;
        options.levelFile = levelFile;
        options.pictureWidth = width;
        options.pictureHeight = height;
        return options;
    }
    void Do(const std::string& text) { PerformActions(sim, text); }
    // A missing label gives "(no label)" rather than an empty text, so a test that expects "" for
    // a hidden year still fails if the label itself is gone.
    std::string YearShown() {
        qv::GameObject* label = qv::GameObject::Find("YearLabel");
        qv::Text* text = label ? label->GetComponent<qv::Text>() : nullptr;
        return text ? text->text() : "(no label)";
    }
};

TEST(GameScreenTest, TheYearOfTheLevelInPlayIsShownAndFollowsTheNextLevel) {
    struct Case {
        const char* scene;
        const char* shown;
    };
    // Scene names count from 0 and years from 1, so LVL9 shows 10. The two spaces after YEAR are
    // part of the text compared.
    for (Case c : {Case{"LVL0", "YEAR  1"}, Case{"LVL4", "YEAR  5"}, Case{"LVL9", "YEAR  10"}}) {
        SCOPED_TRACE(c.scene);
        ScreenRun run(c.scene);
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(run.YearShown(), c.shown);
    }
    ScreenRun run("LVL0");
    ASSERT_TRUE(run.opened);
    // This one placement has to lead on to the next level, and the assertion on the scene makes
    // sure the label is read in LVL1 and not in LVL0.
    run.Do("place 2 1; wait 8");
    ASSERT_EQ(run.sim.State("")["scene"], "LVL1");
    EXPECT_EQ(run.YearShown(), "YEAR  2");

    // The options panel reaches the top of the screen, where the year stands: it gives way.
    run.Do("click MenuButton; wait 1; click OptionsButton; wait 1.5");
    EXPECT_EQ(run.YearShown(), "");
    run.Do("click Close; wait 1.5");
    EXPECT_EQ(run.YearShown(), "YEAR  2");
}

// A tile whose resource changes fades the old object out and makes the new one a moment later;
// a long frame (a slow machine, a level loading) that brings both at once still leaves the new one.
TEST(GameScreenTest, ATilesNewResourceComesEvenInOneLongFrame) {
    ScreenRun run("LVL3");
    ASSERT_TRUE(run.opened);
    Tile* tile = run.sim.Manager()->tileset->GetTileAt(2, 1, false);
    ASSERT_TRUE(tile && tile->resource) << "LVL3 has water on (2, 1)";
    // Kept only to compare addresses afterwards. The old object may be gone by then, so it must
    // not be dereferenced.
    qv::GameObject* water = tile->resource.get();
    tile->PowerChange(nullptr, 1, false);
    qv::HeadlessRunner frames(run.sim.engine());
    // One step as long as 15 frames at 60 a second. Split into ordinary frames, the fade and the
    // making of the new object would no longer fall due together, and the case would go untested.
    frames.StepFrame(0.25f);
    frames.StepFrame(1.0f / 60.0f);
    ASSERT_TRUE(tile->resource) << "the tile lost its resource";
    EXPECT_NE(tile->resource.get(), water);
    EXPECT_TRUE(tile->resource->activeSelf());
    EXPECT_TRUE(tile->CanBuild());
}

// The year stands on the ground round the board; on a winter stage the snow is as light as the
// usual colour of the label, which then takes a dark one.
TEST(GameScreenTest, TheYearStaysReadableOnTheSnowOfAWinterStage) {
    // The weights add up to 1, so black gives 0 and white gives 1, and the limits 0.7 and 0.3
    // below are on the same scale.
    auto brightness = [](const qv::Color& c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
    auto yearColour = [] {
        qv::GameObject* label = qv::GameObject::Find("YearLabel");
        qv::Text* text = label ? label->GetComponent<qv::Text>() : nullptr;
        // Without a label the colour is magenta, whose brightness is 0.3 + 0.1 = 0.4. That lies
        // between both limits, so either check fails.
        return text ? text->color() : qv::Color{1, 0, 1, 1};
    };
    {
        // The inner scope closes this run before the snowy one opens, so the lookup by name cannot
        // meet two labels.
        ScreenRun plain("LVL0");
        ASSERT_TRUE(plain.opened);
        EXPECT_GT(brightness(yearColour()), 0.7f);
    }

    qv::test::TempFolder folder("qv-snowy");
    std::ifstream in(std::string(QUORVANE_ASSETS) + "/levels/LVL0.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t settings = text.find("\"settings\": {");
    ASSERT_NE(settings, std::string::npos);
    // 13 is the length of the text searched for, so the new setting lands just behind the brace.
    // Its trailing comma relies on another setting following it.
    text.insert(settings + 13, "\"windDirection\": [1, 0], ");
    const size_t scene = text.find("\"LVL0\"");
    ASSERT_NE(scene, std::string::npos);
    // 6 counts the quotes round LVL0. The position was searched for after the insertion above,
    // which may have moved it.
    text.replace(scene, 6, "\"SNOWY\"");
    const std::string file = folder.path() + "/SNOWY.json";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the simulator reads it.
    std::ofstream(file) << text;
    ScreenRun snowy("", 0, 0, file);
    ASSERT_TRUE(snowy.opened);
    ASSERT_TRUE(snowy.sim.Manager()->onWinterStage);
    EXPECT_EQ(snowy.YearShown(), "YEAR  1");
    EXPECT_LT(brightness(yearColour()), 0.3f);
}

// The options panel slides out over the top of the screen where the year stands: the year steps
// aside while the panel is out and comes back once it has gone.
TEST(GameScreenTest, TheYearStepsAsideWhileTheOptionsAreOut) {
    ScreenRun run("LVL1");
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(run.YearShown(), "YEAR  2");
    run.Do("click MenuButton; wait 1; click OptionsButton; wait 1");
    ASSERT_TRUE(LevelSelectMenu::instance->OptionsShown());
    EXPECT_EQ(run.YearShown(), "");
    // Called directly, where the first test clicks the Close button. The panel needs time to slide
    // out, hence the wait before the label is read.
    LevelSelectMenu::instance->HideOptions();
    run.Do("wait 2");
    ASSERT_FALSE(LevelSelectMenu::instance->OptionsShown());
    EXPECT_EQ(run.YearShown(), "YEAR  2");
}

TEST(GameScreenTest, TheQuitButtonIsShownAndQuitsTheGame) {
    ScreenRun run("LVL1");
    ASSERT_TRUE(run.opened);
    GameManager* gm = run.sim.Manager();
    ASSERT_TRUE(gm->exitBtn) << "the game scene names its quit button";
    EXPECT_TRUE(gm->exitBtn->activeInHierarchy());
    // The request is static state, so it must be clear beforehand or the check after the click
    // would prove nothing.
    EXPECT_FALSE(qv::Application::quitRequested());
    run.Do("click QuitButton");
    EXPECT_TRUE(qv::Application::quitRequested());
}

TEST(GameScreenTest, AMinesArrowsPointAtTheCellsItFiresAt) {
    ScreenRun run("LVL7");
    ASSERT_TRUE(run.opened);
    std::vector<MineScript*> mines;
    for (qv::GameObject* o : qv::GameObject::FindGameObjectsWithTag("Tower"))
        if (auto* mine = o->GetComponent<MineScript>()) mines.push_back(mine);
    ASSERT_FALSE(mines.empty()) << "LVL7 has a mine";
    auto* board = qv::GameObject::FindWithTag("Tileset")->GetComponent<Tileset>();
    for (MineScript* mine : mines) {
        auto* marks = mine->gameObject().GetComponent<PatternMarks>();
        auto* tower = mine->gameObject().GetComponent<TowerScript>();
        ASSERT_TRUE(marks && tower);
        // Marks and offsets are matched by index, one mark for each offset in the same order.
        ASSERT_EQ(marks->marks.size(), tower->powerOffsets.size());
        const qv::Vec3 at = mine->transform().position();
        const int x = board->GridX(at.x), y = board->GridY(at.y);
        for (size_t i = 0; i < marks->marks.size(); ++i) {
            const auto& o = tower->powerOffsets[i];
            // The offset's y runs against the grid's, so it is subtracted: a mine at (2, 2) with
            // offset (0, 1) aims at (2, 1).
            Tile* target = board->GetTileAt(x + o.x, y - o.y, false);
            ASSERT_TRUE(marks->marks[i] && target);
            // Each arrow lies between the mine and its cell, and is drawn.
            const qv::Vec3 mark = marks->marks[i]->transform().position();
            const qv::Vec3 cell = target->transform().position();
            // With cells 1 apart, a mark halfway to its target is 0.5 from it, nearer than the
            // mine at 1. On the opposite side it would be 1.5 away and fail.
            EXPECT_LT(std::hypot(mark.x - cell.x, mark.y - cell.y), std::hypot(at.x - cell.x, at.y - cell.y));
            auto* look = marks->marks[i]->GetComponent<qv::SpriteRenderer>();
            ASSERT_TRUE(look && look->sprite());
            EXPECT_EQ(look->sprite()->name, "board_pattern_mark");
        }
    }
}

TEST(GameScreenTest, TheGroundCoversTheWholeViewOnAnyScreenShape) {
    struct Case {
        int width, height;
        bool copies;
    };
    // The wide shape must manage without copies and the two tall ones must have them, so needless
    // copies fail as well.
    for (Case c : {Case{1280, 720, false}, Case{720, 1280, true}, Case{600, 1600, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ScreenRun run("LVL1", c.width, c.height);
        ASSERT_TRUE(run.opened);
        run.Do("wait 0.1");
        qv::Camera* camera = qv::Camera::main();
        qv::GameObject* groundObject = qv::GameObject::Find("Ground");
        ASSERT_TRUE(camera && groundObject);
        auto* fill = groundObject->GetComponent<GroundFill>();
        ASSERT_TRUE(fill);
        EXPECT_EQ(!fill->copies.empty(), c.copies);
        // Every corner of the view lies on the ground picture or on one of its copies.
        const float h = camera->orthographicSize, w = h * camera->aspect;
        const qv::Vec3 centre = camera->transform().position();
        std::vector<qv::GameObject*> pieces = {groundObject};
        for (auto& copy : fill->copies) pieces.push_back(copy.get());
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                // w and h are half the view's size. The factor draws the point slightly inwards,
                // from 5 to 4.995 for example, so rounding at the exact edge cannot fail the test.
                const float px = centre.x + sx * w * 0.999f, py = centre.y + sy * h * 0.999f;
                bool covered = false;
                for (qv::GameObject* piece : pieces) {
                    auto* look = piece->GetComponent<qv::SpriteRenderer>();
                    if (!look || !look->sprite()) continue;
                    const qv::Vec2 size = look->sprite()->worldSize();
                    const qv::Vec3 p = piece->transform().position();
                    // A piece reaches half its size to each side of its position, and one piece
                    // containing the corner is enough.
                    covered = covered || (std::abs(px - p.x) <= size.x / 2 && std::abs(py - p.y) <= size.y / 2);
                }
                EXPECT_TRUE(covered) << "corner " << sx << ", " << sy;
            }
        }
    }
}

} // namespace

namespace {

// Notes whether the animator on its object ever showed `state`.
class StateWatch : public qv::Component {
public:
    std::string state;
    // Latched: once true it stays true, so a state that came and went during an action can still
    // be seen afterwards.
    bool seen = false;
    void LateUpdate() override {
        if (auto* animator = gameObject().GetComponent<qv::Animator>()) seen = seen || animator->IsInState(state);
    }
};

TEST(GameScreenTest, AnEnemyCrystalWarnsWhenATowersPowerWouldReachIt) {
    ScreenRun run("LVL9");
    ASSERT_TRUE(run.opened);
    std::vector<StateWatch*> watches;
    for (qv::GameObject* o : qv::GameObject::FindGameObjectsWithTag("Blocker")) {
        // Other things carry the Blocker tag too, so only those with an EnemyCrystal are watched.
        if (!o->GetComponent<EnemyCrystal>()) continue;
        auto* watch = o->AddComponent<StateWatch>();
        watch->state = "explode";
        watches.push_back(watch);
    }
    ASSERT_FALSE(watches.empty()) << "LVL9 has an enemy crystal";
    run.Do("place 0 0");
    // As `seen` never resets, finding it false here also proves that a later true comes from the
    // second placement.
    for (StateWatch* w : watches) EXPECT_FALSE(w->seen) << "an allowed placement warns of nothing";
    run.Do("place 2 0"); // the arc's power would reach the crystal: refused
    // Still 1, so the second tower was refused and the warning belongs to a refusal.
    ASSERT_EQ(run.sim.State("")["built"], 1);
    bool warned = false;
    for (StateWatch* w : watches) warned = warned || w->seen;
    EXPECT_TRUE(warned);
    run.Do("wait 1");
    for (StateWatch* w : watches)
        EXPECT_TRUE(w->gameObject().GetComponent<qv::Animator>()->IsInState("Idle")) << "the warning plays once";
}

} // namespace

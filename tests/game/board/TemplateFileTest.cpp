/*
 * Loads the game's real assets and checks that the board templates made from them carry what the
 * game code looks up at run time: components, tags, sprites, tower patterns and animator names.
 * The fixture prepares the content and loads the templates before a test body runs, and the tests
 * then inspect fresh instances of them. Tags, parameters and states are matched as strings, so a
 * misspelt one in an asset would not be caught by the compiler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BuildMarker.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/PoweredFlashEffectScript.h"
#include "game/board/Tile.h"
#include "game/board/TowerScript.h"
#include "game/rules/PieceTable.h"

namespace {

using Offsets = std::vector<TowerScript::PowerOffset>;

// Gives each test its own engine and templates. The content has to be prepared before
// BoardTemplates::Load reads from the library, and a failed ASSERT in SetUp keeps the test body
// from running on half-loaded templates.
class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GameContent::Prepare(engine, QUORVANE_ASSETS));
        std::string error;
        ASSERT_TRUE(BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error)) << error;
    }
    // Dereferences the template unchecked, so a caller that may hold an empty one asserts it
    // first.
    qv::GameObject* Make(const TemplateRef& t) { return qv::Object::Instantiate(*t); }

    // Declared before the templates so that it is destroyed after them, since members go in
    // reverse order.
    qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
    BoardTemplates templates;
};

// The seven shared towers say what the level format promises.
TEST_F(TemplateFiles, SharedTowersHaveTheirPatterns) {
    // What one tower type must hold; a type's index in the table below is also the id expected on
    // its TowerScript.
    struct Case {
        Offsets power;
        int shiftX, shiftY;
        Offsets bomb;
        bool collecting;
    };
    // Shared by type 5 as its bomb pattern and by type 6 as its power pattern. The vectors are
    // compared in order, so the same four offsets in another sequence would fail.
    const Offsets cross = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // Types 0 to 2 spread power, 3 and 4 shift by one along x or y, 5 bombs and 6 collects.
    // Offsets have negative y pointing up the board: type 1 standing on (2, 0) covers (2, 1), (2,
    // 2) and (2, 3).
    const Case cases[7] = {
        {{{-1, 0}, {0, -1}, {1, 0}}, 0, 0, {}, false},
        {{{0, -1}, {0, -2}, {0, -3}}, 0, 0, {}, false},
        {{{-1, 0}, {1, 0}, {-2, 0}, {2, 0}}, 0, 0, {}, false},
        {{}, 1, 0, {}, false},
        {{}, 0, 1, {}, false},
        {{}, 0, 0, cross, false},
        {cross, 0, 0, {}, true},
    };
    for (int type = 0; type < 7; ++type) {
        const Case& c = cases[type];
        qv::GameObject* tower = Make(templates.towers[static_cast<size_t>(type)]);
        auto* ts = tower->GetComponent<TowerScript>();
        ASSERT_NE(ts, nullptr) << type;
        EXPECT_EQ(tower->tag, "Tower");
        EXPECT_EQ(ts->id, type);
        EXPECT_EQ(ts->powerOffsets, c.power) << type;
        EXPECT_EQ(ts->bombOffsets, c.bomb) << type;
        EXPECT_EQ(ts->shiftX, c.shiftX) << type;
        EXPECT_EQ(ts->shiftY, c.shiftY) << type;
        EXPECT_EQ(ts->collectingPower, c.collecting) << type;
        // Every tower has a body to flash and an animator that knows "off".
        ASSERT_TRUE(ts->sprite) << type;
        EXPECT_NE(ts->sprite->sprite(), nullptr) << type;
        ASSERT_TRUE(ts->animator) << type;
        EXPECT_TRUE(ts->animator->HasParameter("off")) << type;
        // Type 6 alone collects, and it needs extra parts: three house impostors, an animator for
        // the first that knows "creep", the collecting effect and the crystals.
        if (c.collecting) {
            EXPECT_EQ(ts->housesImpostors.size(), 3u);
            ASSERT_TRUE(ts->house1ImpostorAnimator);
            EXPECT_TRUE(ts->house1ImpostorAnimator->HasParameter("creep"));
            EXPECT_TRUE(ts->containerFXCollectPower);
            EXPECT_TRUE(ts->impostorEnergyCrystals);
        }
    }
}

// What the board looks for on each template: its tag, and a look to draw.
TEST_F(TemplateFiles, PiecesCarryTheTagsTheTilesLookFor) {
    struct Case {
        const char* what;
        TemplateRef tpl;
        const char* tag;
    };
    // Spread templates are stored by position, not by level: slots 0 to 2 are for levels 1 to 3,
    // and slot 3 is for level -1.
    const Case cases[] = {
        {"crystal", templates.crystal, "EnergyField"},
        {"water", templates.water, "WaterField"},
        {"crystal spread 1", templates.crystalSpread[0], "EnergyField"},
        {"crystal spread 2", templates.crystalSpread[1], "EnergyField"},
        {"crystal spread 3", templates.crystalSpread[2], "EnergyField"},
        {"crystal spread -1", templates.crystalSpread[3], "EnergyField"},
        {"water spread 1", templates.waterSpread[0], "WaterField"},
        {"water spread 2", templates.waterSpread[1], "WaterField"},
        {"water spread 3", templates.waterSpread[2], "WaterField"},
        {"water spread -1", templates.waterSpread[3], "WaterField"},
    };
    for (const Case& c : cases) {
        // Asserted before Make, which would dereference an empty template.
        ASSERT_TRUE(c.tpl) << c.what;
        qv::GameObject* o = Make(c.tpl);
        EXPECT_EQ(o->tag, c.tag) << c.what;
        auto* look = o->GetComponentInChildren<qv::SpriteRenderer>(true);
        ASSERT_NE(look, nullptr) << c.what;
        EXPECT_NE(look->sprite(), nullptr) << c.what;
    }
    // Every piece of the piece table is made from its own template and tagged as the table says.
    for (const rules::PieceInfo& piece : rules::PieceTable::All()) {
        // Piece returns a pointer to a template, so two things can be absent: the entry for this
        // kind, or the template in it. Both are checked before the instance is made.
        const TemplateRef* tpl = templates.Piece(piece.kind);
        ASSERT_NE(tpl, nullptr) << piece.name;
        ASSERT_TRUE(*tpl) << piece.name;
        qv::GameObject* o = Make(*tpl);
        EXPECT_EQ(o->tag, piece.tag) << piece.name;
        auto* look = o->GetComponentInChildren<qv::SpriteRenderer>(true);
        ASSERT_NE(look, nullptr) << piece.name;
        EXPECT_NE(look->sprite(), nullptr) << piece.name;
    }
    // An instance keeps the template's plain name, with nothing added to mark it as a copy.
    EXPECT_EQ(Make(*templates.Piece(rules::PieceKind::ToggleRocks))->name, "toggleRocks");
    // A mine carries a TowerScript beside its MineScript, so its id has to be one that
    // WorksWhenPreplaced rejects.
    qv::GameObject* mine = Make(*templates.Piece(rules::PieceKind::Mine));
    EXPECT_NE(mine->GetComponent<MineScript>(), nullptr);
    EXPECT_FALSE(BoardTemplates::WorksWhenPreplaced(mine->GetComponent<TowerScript>()->id))
        << "a mine must not fire as a pre-placed tower";
}

// The animators have every parameter and state the code drives.
TEST_F(TemplateFiles, AnimatorsKnowWhatTheCodeSets) {
    // The house is driven through two parameters, "power" and "creep", on the animator its script
    // points to.
    qv::GameObject* house = Make(*templates.Piece(rules::PieceKind::House));
    auto* hs = house->GetComponent<HouseScript>();
    ASSERT_TRUE(hs->animator);
    EXPECT_TRUE(hs->animator->HasParameter("power"));
    EXPECT_TRUE(hs->animator->HasParameter("creep"));
    ASSERT_TRUE(hs->sprite);

    // The floor is drawn by the tile object itself, while the build marker is looked up among its
    // children. The marker has two animators with separate parameter sets, one for whether a tower
    // can be built and one for the preview of what a tower would do.
    qv::GameObject* tile = Make(templates.tile);
    ASSERT_NE(tile->GetComponent<qv::SpriteRenderer>(), nullptr) << "the floor";
    auto* marker = tile->GetComponentInChildren<BuildMarker>(true);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->canBuildAnimator);
    ASSERT_TRUE(marker->willPowerAnimator);
    ASSERT_TRUE(marker->willPowerMarker);
    EXPECT_FALSE(marker->willPowerMarker->activeSelf()) << "the preview is hidden outside drags";
    for (const char* p : {"state", "warp"}) EXPECT_TRUE(marker->canBuildAnimator->HasParameter(p)) << p;
    for (const char* p : {"blocked", "power", "shift", "bombed"})
        EXPECT_TRUE(marker->willPowerAnimator->HasParameter(p)) << p;

    // Both flashes must last 1 s, which is the age at which a tile's flash is expected to be gone,
    // and both use the state name "PowerUpTile", the water one too.
    for (const TemplateRef& flash : {templates.powerUpFlash, templates.waterUpFlash}) {
        qv::GameObject* fx = Make(flash);
        auto* done = fx->GetComponent<DestroyOnDone>();
        ASSERT_NE(done, nullptr);
        EXPECT_FLOAT_EQ(done->time, 1);
        EXPECT_NE(fx->GetComponent<PoweredFlashEffectScript>(), nullptr);
        auto* animator = fx->GetComponent<qv::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->Play("PowerUpTile", 0, 0));
    }
}

} // namespace

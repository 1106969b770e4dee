#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardTemplates.h"
#include "game/board/TowerScript.h"

namespace {

// The shared tower templates in assets/ say the same as the game's built-in ones.
TEST(TowerTemplateFiles, MatchTheSharedTowers) {
    qv::EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    qv::Engine engine(options);
    auto& registry = engine.System<qv::ComponentRegistry>();
    BoardComponents::Register(registry);
    qv::ContentLibrary library(registry);
    library.SetFolders({QUORVANE_ASSETS});
    const char* names[] = {"arc", "up", "side", "horizontal", "vertical", "bomb", "house"};
    for (int type = 0; type < 7; ++type) {
        qv::GameObject* fromFile = library.Instantiate(std::string("towers/") + names[type]);
        ASSERT_NE(fromFile, nullptr) << names[type];
        qv::GameObject* builtIn = qv::Object::Instantiate(*BoardTemplates::Default().towers[type]);
        auto* a = fromFile->GetComponent<TowerScript>();
        auto* b = builtIn->GetComponent<TowerScript>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(fromFile->tag, "Tower");
        EXPECT_EQ(a->id, type);
        EXPECT_EQ(a->powerOffsets, b->powerOffsets) << names[type];
        EXPECT_EQ(a->bombOffsets, b->bombOffsets) << names[type];
        EXPECT_EQ(a->shiftX, b->shiftX);
        EXPECT_EQ(a->shiftY, b->shiftY);
        EXPECT_EQ(a->collectingPower, b->collectingPower);
    }
}

} // namespace

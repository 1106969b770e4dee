#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "game/progress/ProgressComponents.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

// A scene's store, as content builds it: its version from the file and the catalogue found
// through App::Inst() when no catalogue is set on it.
TEST_F(ProgressTest, AStoreFromContentTakesItsVersionAndTheLoadedCatalogue) {
    auto loaded = std::make_shared<App>();
    loaded->currentBuild = &build;
    App::AddLoaded(loaded);

    std::filesystem::create_directories(folder + "/assets/templates");
    std::ofstream(folder + "/assets/templates/store.json")
        << R"({"components": [{"type": "SaveControl", "fields": {"saveVersion": "-7"}}]})";
    auto& registry = engine->System<qv::ComponentRegistry>();
    ProgressComponents::Register(registry);
    qv::ContentLibrary library(registry);
    library.SetFolders({folder + "/assets"});

    qv::GameObject* object = library.Instantiate("store");
    ASSERT_NE(object, nullptr) << ::testing::PrintToString(log->Texts());
    auto* store = object->GetComponent<SaveControl>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(SaveControl::instance.get(), store);
    EXPECT_EQ(store->SaveFileName(), "qvtest--7.dat");
    EXPECT_EQ(SaveControl::strawberryGot[4], 0) << "the catalogue's strawberry levels are marked";
}

} // namespace

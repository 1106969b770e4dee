/*
 * Checks that a field value written in template JSON reaches the live component. The helper writes
 * the JSON into a temporary content folder, registers the component types, points the library at
 * that folder and instantiates the object under the fixture's canvas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

class UiContentTest : public UiFixture {
protected:
    TempFolder folder{"qv-ui-content"};

    GameObject* InstantiateFile(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(std::filesystem::path(folder.path()) / "templates");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the library reads it.
        std::ofstream(std::filesystem::path(folder.path()) / "templates" / (name + ".json")) << json;
        auto& registry = engine.System<ComponentRegistry>();
        RenderContent::RegisterComponents(registry);
        UiContent::RegisterComponents(registry);
        auto& library = engine.System<ContentLibrary>();
        library.SetFolders({folder.path()});
        return library.Instantiate(name, canvasObject);
    }
};

TEST_F(UiContentTest, AButtonMadeNotInteractableInContentLoadsAndRefusesClicks) {
    GameObject* object = InstantiateFile("locked", R"({"name": "Locked", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"interactable": false}}]})");
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    // The state is checked as well as the flag, so a loaded flag that left the button in another
    // state would fail.
    EXPECT_EQ(button->state(), SelectionState::Disabled);
}

} // namespace
} // namespace qv::test

// Templates and scenes: any text is read as a template file and as a scene file by the game's
// own reader, with every game component type registered and the game's templates at hand for
// the ones it names. Each is refused with a message naming the file, or read whole.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"

namespace {

qv::Engine& GameEngine() {
    static std::unique_ptr<qv::Engine> engine = [] {
        qv::EngineOptions options;
        options.logToStderr = false;
        options.readEnvironment = false;
        auto made = std::make_unique<qv::Engine>(options);
        if (!GameContent::Prepare(*made, QUORVANE_ASSETS)) std::abort();
        made->System<qv::ContentLibrary>().SetFolders({QUORVANE_ASSETS});
        return made;
    }();
    return *engine;
}

void Refused(const qv::ContentError& error) {
    if (error.file != "fuzz.json" || error.message.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::Engine& engine = GameEngine();
    auto& registry = engine.System<qv::ComponentRegistry>();
    auto& library = engine.System<qv::ContentLibrary>();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json json;
    qv::ContentError error;
    if (!qv::JsonFile::Parse(text, "fuzz.json", json, error)) {
        Refused(error);
        return 0;
    }
    qv::ObjectTemplate object;
    if (!qv::TemplateReader(registry, &library, "fuzz.json").ReadTemplate(json, "fuzz", object, error))
        Refused(error);
    qv::SceneTemplate scene;
    error = {};
    if (!qv::TemplateReader(registry, &library, "fuzz.json").ReadScene(json, "fuzz", scene, error))
        Refused(error);
    return 0;
}

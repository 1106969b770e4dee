/*
 * Gives the scene manager a function that turns a scene name into a builder. Level files are tried
 * first and the content library second, and an empty builder means the scene cannot be loaded.
 * Reading and checking happen when the name is looked up; building happens later, from data the
 * builder carries with it.
 */
#include "game/sim/LevelSceneSource.h"

#include <optional>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/board/LevelFile.h"

namespace fs = std::filesystem;

fs::path LevelSceneSource::FindLevelFile(const std::string& scene) const {
    // Names that are not level scene names never become a path and go straight to the library.
    if (!LevelFile::IsSceneName(scene)) return {};
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / (scene + ".json");
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be read counts as not
        // holding the file.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

void LevelSceneSource::Install(qv::Engine& engine) const {
    qv::ContentLibrary* library = &engine.System<qv::ContentLibrary>();
    // The source keeps its own copy, so this object may go away; folders added after Install are
    // not seen.
    LevelSceneSource self = *this;
    engine.scenes.SetSource([self, library](const std::string& name) -> qv::SceneManager::SceneBuilder {
        fs::path file = self.FindLevelFile(name);
        if (file.empty()) {
            if (!library->HasScene(name)) return {};
            auto scene = library->FindScene(name);
            if (!scene) return {};
            return [scene](qv::Scene&) { return qv::ContentLibrary::Build(*scene); };
        }
        std::string error;
        std::optional<LevelFile> level = LevelFile::Read(file.string(), error);
        if (!level) {
            qv::Log::Error(error);
            // A broken level file ends the search here and does not fall back to a library scene
            // of the same name.
            return {};
        }
        // LVL3.json holding the scene LVL4 is refused.
        if (level->scene != name) {
            qv::Log::Error(file.string() + ": scene: the file is named for '" + name +
                           "' but holds the scene '" + level->scene + "'");
            return {};
        }
        return [level = std::move(*level)](qv::Scene&) {
            std::string buildError;
            if (LevelBuilder::Build(level, BoardTemplates::Default(), buildError)) return true;
            qv::Log::Error(buildError);
            return false;
        };
    });
}

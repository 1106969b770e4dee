#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/board/LevelFile.h"
#include "game/content/Catalogue.h"

namespace qv {
class Engine;
}
class GameManager;

// How the game is started on a level, the same for the window and the simulator: the catalogue
// is read and its scenes put in build order, level files are found by scene name, the
// persistent game scene is opened, and the level is then chosen as on the level select.
//
// The steps are separate so that the caller runs frames between them with its own clock:
//   Prepare -> OpenGameScene -> (one frame) -> ChooseLevel -> (one frame: the level loads).
class GameStart {
public:
    static constexpr const char* kGameScene = "game";
    static constexpr const char* kTitleScene = "TITLE";
    static constexpr const char* kLoaderScene = "LOADER";

    struct Options {
        std::filesystem::path assets;
        // Empty: the assets' catalogue.json.
        std::string catalogue;
        // Searched for level files before the assets' levels folder.
        std::vector<std::string> levelDirs;
        // A level file to play, or else a scene of the catalogue; with neither, the first
        // level of the catalogue's main list.
        std::string levelFile;
        std::string scene;
    };

    // The files a start reads before it touches an engine: the catalogue, and the level to
    // start on, read and checked. Plain values, so a start may read them on a worker.
    struct Reading {
        std::string cataloguePath;
        std::unique_ptr<Catalogue> catalogue; // none when the catalogue was refused
        std::string levelScene;
        std::optional<LevelFile> levelFile;   // the level file asked for, read
        std::string error;                    // why the catalogue or the level was refused
    };
    static Reading Read(const Options& options);

    // Reads the catalogue, installs the level scenes and decides the level scene to open. The
    // engine's content must be ready (GameContent::Prepare). False, with `error`, for a refused
    // catalogue or level file, or a scene with no level file.
    static bool Prepare(qv::Engine& engine, const Options& options, std::unique_ptr<Catalogue>& catalogue,
                        std::string& levelScene, std::string& error);
    // The same with the files read already.
    static bool Prepare(qv::Engine& engine, const Options& options, Reading reading,
                        std::unique_ptr<Catalogue>& catalogue, std::string& levelScene, std::string& error);
    // Opens the title screen at once, as a player's start does: a press there goes on through
    // the loader to the stored level, which brings in the game scene.
    static bool OpenTitle(qv::Engine& engine, std::string& error);
    // Opens the persistent game scene at once.
    static bool OpenGameScene(qv::Engine& engine, std::string& error);
    // As the level select does when a main-campaign level is chosen; the level loads at the end
    // of the next frame. False, with `error`, when the game scene brought no level controller.
    static bool ChooseLevel(qv::Engine& engine, const std::string& levelScene, std::string& error);
    // How a level scene is reached in play, for a level opened by its name alone (the loader
    // going on at a half-played level): a pack level as chosen on its pack's page (the pack and
    // its position), a warp level as entered from the main level that holds its entrance (that
    // level's number, `warpzone`), a main level as it is. Loads nothing; the controller's
    // preparation of the scene then takes it from there. False for a scene with no such road;
    // with no controller it only answers.
    static bool ArriveAt(GameManager* gm, const std::string& levelScene);
    // The first level of the catalogue's main list; empty when it has none.
    static std::string FirstLevel(const Catalogue& catalogue);
    // The scenes in the game's build order: title, loader, then the catalogue's scenes.
    static std::vector<std::string> BuildOrder(const Catalogue& catalogue);
};

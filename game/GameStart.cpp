/*
 * Turns the start options into a loaded catalogue, a scene build list and a level to open, then
 * passes the choice to the GameManager. Read only deals with files and leaves any refusal in
 * Reading::error; Prepare applies the result to the engine and reports that error. ArriveAt and
 * ChooseLevel both classify a level through PackPosition and WarpHolder, but ArriveAt just sets
 * the controller's fields while ChooseLevel also starts the level. ChooseLevel needs the
 * GameManager to exist, so the game scene has to be open first.
 */
#include "game/GameStart.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/board/LevelFile.h"
#include "game/content/App.h"
#include "game/content/Catalogue.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/controls/ReducedFlashing.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"
#include "game/sim/LevelSceneSource.h"

namespace fs = std::filesystem;

// The order of the `add` calls decides the result, because a name already in the list is skipped
// and keeps its first place. A level in both the main list and a pack stays among the main levels.
std::vector<std::string> GameStart::BuildOrder(const Catalogue& catalogue) {
    std::vector<std::string> names = {kTitleScene, kLoaderScene};
    auto add = [&](const LevelData* level) {
        if (!level) return;
        const std::string& name = level->GetSceneName();
        for (const std::string& n : names)
            if (n == name) return;
        names.push_back(name);
    };
    const App* app = catalogue.app.get();
    if (app && app->mainLevels())
        for (const LevelData* l : app->mainLevels()->GetAllLevelList()) add(l);
    if (app)
        for (const LevelList* pack : {app->winterLevelPack, app->tileShiftingLevelPack, app->houseBuildingLevelPack})
            if (pack)
                for (const LevelData* l : pack->GetAllLevelList()) add(l);
    if (app) {
        add(app->end());
        add(app->fakeEnd);
        add(app->final);
    }
    // Picks up the levels that no list or ending named; the ones added above are dropped as
    // repeats.
    for (const auto& [id, level] : catalogue.levels) add(level.get());
    return names;
}

// Gives an empty name when the app, its main list or the first entry is missing, which Read turns
// into an error.
std::string GameStart::FirstLevel(const Catalogue& catalogue) {
    const App* app = catalogue.app.get();
    LevelList* main = app ? app->mainLevels() : nullptr;
    if (!main || main->GetNormalLevels().empty() || !main->GetNormalLevels().front()) return {};
    return main->GetNormalLevels().front()->GetSceneName();
}

namespace {

// The option folders go in ahead of the assets' own `levels` folder. Read and Prepare both build
// their source here, so the check and the installed source look in the same places.
LevelSceneSource SourceFor(const GameStart::Options& options) {
    LevelSceneSource source;
    for (const std::string& dir : options.levelDirs) source.folders.emplace_back(dir);
    source.folders.push_back(options.assets / "levels");
    return source;
}

} // namespace

GameStart::Reading GameStart::Read(const Options& options) {
    Reading read;
    read.cataloguePath =
        options.catalogue.empty() ? (options.assets / "catalogue.json").string() : options.catalogue;
    read.catalogue = Catalogue::Read(read.cataloguePath, read.error);
    // Without a catalogue the error is already set, and the scene lookup below would have nothing
    // to search.
    if (!read.catalogue) return read;

    // The level is checked before anything is opened, so that a refused file is a clear error.
    if (!options.levelFile.empty()) {
        // A named file wins over `scene`. When it is refused, `levelFile` and `levelScene` both
        // stay empty and `error` says why.
        read.levelFile = LevelFile::Read(options.levelFile, read.error);
        if (read.levelFile) read.levelScene = read.levelFile->scene;
        return read;
    }
    read.levelScene = options.scene.empty() ? FirstLevel(*read.catalogue) : options.scene;
    if (read.levelScene.empty()) {
        read.error = "the catalogue " + read.cataloguePath + " has no main level to start on";
        return read;
    }
    fs::path file = SourceFor(options).FindLevelFile(read.levelScene);
    if (file.empty()) {
        read.error = "no level file for the scene '" + read.levelScene + "'";
        return read;
    }
    // The parsed level is dropped: the read is done for `error` alone, so a broken file is refused
    // at the start and not when the scene is opened.
    LevelFile::Read(file.string(), read.error);
    return read;
}

bool GameStart::Prepare(qv::Engine& engine, const Options& options, std::unique_ptr<Catalogue>& catalogue,
                        std::string& levelScene, std::string& error) {
    return Prepare(engine, options, Read(options), catalogue, levelScene, error);
}

bool GameStart::Prepare(qv::Engine& engine, const Options& options, Reading reading,
                        std::unique_ptr<Catalogue>& catalogue, std::string& levelScene, std::string& error) {
    // Ownership passes to the caller before the level is judged. After a refused level the
    // function returns false, yet the caller holds a catalogue and the engine already has its
    // build list and level source.
    catalogue = std::move(reading.catalogue);
    if (!catalogue) {
        error = reading.error;
        return false;
    }
    App::AddLoaded(catalogue->app);
    engine.scenes.SetBuildList(BuildOrder(*catalogue));
    SourceFor(options).Install(engine);

    levelScene = reading.levelScene;
    if (!reading.error.empty()) {
        error = reading.error;
        return false;
    }
    if (reading.levelFile) {
        // The lambda owns the level by move, so it outlives `reading`, and passes it on as const,
        // so a repeated load builds from the same data.
        engine.scenes.RegisterScene(levelScene, [level = std::move(*reading.levelFile)](qv::Scene&) {
            std::string buildError;
            if (LevelBuilder::Build(level, BoardTemplates::Default(), buildError)) return true;
            qv::Log::Error(buildError);
            return false;
        });
    }
    return true;
}

bool GameStart::OpenTitle(qv::Engine& engine, std::string& error) {
    // Applied before the load, so that it precedes whatever the scene runs as it opens.
    // OpenGameScene keeps the same order.
    ReducedFlashing::Apply();
    if (engine.scenes.LoadSceneNow(kTitleScene)) return true;
    error = std::string("the title scene '") + kTitleScene + "' cannot be opened";
    return false;
}

bool GameStart::OpenGameScene(qv::Engine& engine, std::string& error) {
    ReducedFlashing::Apply();
    if (engine.scenes.LoadSceneNow(kGameScene)) return true;
    error = std::string("the game scene '") + kGameScene + "' cannot be opened";
    return false;
}

namespace {

// The position of a pack level among its pack's normal levels, or -1.
int32_t PackPosition(App& app, LevelData* record, App::LevelPack& pack) {
    // `pack` is written even when the result is -1, so callers may use it only with a position of
    // 0 or more. Positions count from zero: the third normal level of a pack gives 2.
    pack = app.GetWhichPack(record);
    LevelList* levels = pack != App::LevelPack::UNDEFINED ? app.GetPackLevels(pack) : nullptr;
    if (!levels) return -1;
    const std::vector<LevelData*>& normal = levels->GetNormalLevels();
    for (size_t i = 0; i < normal.size(); ++i)
        if (normal[i] == record) return static_cast<int32_t>(i);
    return -1;
}

// The main level whose warp entrance leads to the warp level `record`, or none.
LevelData* WarpHolder(App& app, const LevelData* record) {
    // Only the main list's normal levels are searched, and the first one pointing at `record`
    // wins.
    if (!record || !record->isWarpLevel || !app.mainLevels()) return nullptr;
    for (LevelData* level : app.mainLevels()->GetNormalLevels())
        if (level && level->warpLevel == record) return level;
    return nullptr;
}

} // namespace

bool GameStart::ArriveAt(GameManager* gm, const std::string& levelScene) {
    App* app = App::Inst();
    LevelData* record = app ? app->GetLevelFromAll(levelScene) : nullptr;
    if (!record) return false;
    App::LevelPack pack = App::LevelPack::UNDEFINED;
    // Pack membership is tested first, so a warp level that is also listed in a pack counts as a
    // pack level.
    if (const int32_t position = PackPosition(*app, record, pack); position >= 0) {
        if (gm) {
            gm->currentLvlPack = pack;
            gm->currentSpecialLvl = position;
            gm->warpzone = false;
        }
        return true;
    }
    if (LevelData* holder = WarpHolder(*app, record)) {
        if (gm) {
            // The pack fields are cleared too, or a visit left over from a pack would still be
            // attached to the main level that holds the entrance.
            gm->currentLvlPack = App::LevelPack::UNDEFINED;
            gm->currentSpecialLvl = -1;
            gm->currentLvl = holder->levelNum;
            gm->warpzone = true;
        }
        return true;
    }
    LevelList* main = app->mainLevels();
    if (!main) return false;
    // For a main level the answer alone is given: the controller's fields keep the values they
    // had.
    for (const LevelData* level : main->GetNormalLevels())
        if (level == record) return true;
    return false;
}

bool GameStart::ChooseLevel(qv::Engine& engine, const std::string& levelScene, std::string& error) {
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    if (!gm) {
        error = std::string("the game scene '") + kGameScene + "' has no level controller";
        return false;
    }
    // Reset before the kind of level is known, because the controller keeps these fields between
    // choices and a plain main level sets none of them itself.
    gm->currentLvlPack = App::LevelPack::UNDEFINED;
    gm->currentSpecialLvl = -1;
    gm->warpzone = false;
    App* app = App::Inst();
    LevelData* record = app ? app->GetLevelFromAll(levelScene) : nullptr;
    // A pack level is chosen on its pack's page: the pack and the position in it are known, so
    // that its win is stored for the pack and leads to the pack's next level or its trophy.
    App::LevelPack pack = App::LevelPack::UNDEFINED;
    if (const int32_t position = app ? PackPosition(*app, record, pack) : -1; position >= 0) {
        LevelCompletion::ClickedPackLevel(*gm, pack, position);
        return true;
    }
    // A warp level is reached only through its entrance: it is entered from the main level
    // that holds that entrance, whose number the visit keeps.
    if (LevelData* holder = app ? WarpHolder(*app, record) : nullptr) {
        // Set before the jump, so that the holder's number is in place when JumpWarp runs.
        gm->currentLvl = holder->levelNum;
        LevelCompletion::JumpWarp(record->levelNum);
        return true;
    }
    // A name the catalogue does not know also ends up here. The true that follows means the load
    // was requested, not that it succeeded.
    engine.scenes.LoadScene(levelScene);
    return true;
}

#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/audio/Sounds.h"
#include "game/progress/ServicesManager.h"
#include "game/content/Catalogue.h"
#include "tests/support/QuietEngine.h"

namespace qv::test {

// One run of the whole game as a player starts it: the real content, the persistent game
// scene (assets/scenes/game.json) and the catalogue's first level, on a data folder that
// outlives the run, so a second run is the game started again.
class GameRun {
public:
    // Starts the game; `locale` is what the device reports ("de_DE"). False with a failure
    // recorded when anything refuses to start.
    bool Start(const std::string& dataFolder, const std::string& locale = "en_US",
               RuntimePlatform platform = RuntimePlatform::Desktop) {
        // A new start of the game: no music has played and no achievement was asked for yet.
        Sounds::ForgetMusicSequence();
        ServicesManager::calledThisSession.clear();
        engine = MakeQuietEngine();
        engine->application.persistentDataPath = dataFolder;
        engine->application.platform = platform;
        engine->application.locale = locale;
        log = CaptureLog(*engine);
        runner = std::make_unique<HeadlessRunner>(*engine);
        if (!GameContent::Prepare(*engine, QUORVANE_ASSETS)) return Fail("the game's content is broken");
        GameStart::Options options;
        options.assets = QUORVANE_ASSETS;
        std::string level, error;
        if (!GameStart::Prepare(*engine, options, catalogue, level, error)) return Fail(error);
        if (!GameStart::OpenGameScene(*engine, error)) return Fail(error);
        Frame();
        if (!GameStart::ChooseLevel(*engine, level, error)) return Fail(error);
        Frame();
        runner->RunFor(1.0);
        return true;
    }
    // The game closed: every object, the engine and its systems go.
    void Stop() {
        runner.reset();
        engine.reset();
        catalogue.reset();
    }
    ~GameRun() { Stop(); }

    void Frame() { runner->StepFrame(HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<Catalogue> catalogue;
    CaptureSink* log = nullptr;

private:
    static bool Fail(const std::string& why) {
        ADD_FAILURE() << why;
        return false;
    }
};

} // namespace qv::test

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/AssetsFolder.h"
#include "app/Commands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthesisGate.h"
#include "engine/core/BackgroundTask.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowRunner.h"
#include "engine/storage/Settings.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLibraries.h"
#include "engine/ui/TextPictureCache.h"
#include "game/i18n/DeviceLocale.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/content/Catalogue.h"

namespace {

// The player is done: the window closes at once and the process ends here, without taking the
// engine apart object by object, which would only free memory the system takes back anyway and
// keep the window on screen meanwhile. Nothing is lost: progress and the turn history are
// written when they change, and settings changed since their last save are written here. A
// sanitized build returns instead, so that the engine's teardown and the leak check at exit
// still cover play.
void EndPlay(qv::Engine& engine) {
    engine.System<qv::Settings>().Save();
    // Labels of a start shorter than the store's collecting time are kept now.
    if (auto* pictures = engine.FindSystem<qv::TextPictureCache>()) pictures->Flush();
    engine.System<qv::AudioSystem>().CloseAtExit();
    engine.System<qv::RenderSystem>().SetBackend(nullptr);
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    std::_Exit(0);
#endif
}

// The first scene, built: the catalogue it came from and the level to choose, or the exit status
// of a start that failed, with its faults logged.
struct StartedScene {
    std::unique_ptr<Catalogue> catalogue;
    std::string levelScene;
    int status = 0;
};

// Reads the content into plain values (more workers read parts of it meanwhile), puts it into
// `engine` and opens the first scene: `scene` on its own, else the title, or the game scene when
// `start` names a level file.
StartedScene StartScene(qv::Engine& engine, std::string assets, GameStart::Options start,
                        const std::string& dataFolder, const std::string& scene) {
    StartedScene built;
    if (assets.empty()) assets = AssetsFolder::Default();
    start.assets = assets;
    GameContent::Reading content = GameContent::StartReading(assets);
    std::optional<GameStart::Reading> read;
    if (scene.empty()) read = GameStart::Read(start);
    auto labels = std::make_unique<qv::TextPictureCache>(qv::TextPictureCache::FileIn(dataFolder));
    qv::FontLookupCache fontLookups(qv::FontLibrary::LookupCacheIn(dataFolder));
    built.status = 2;
    if (!GameContent::Prepare(engine, std::move(content), qv::AudioOutput::DeviceLater)) return built;
    engine.Adopt(std::move(labels));
    engine.Adopt(std::make_unique<qv::FontLibrary>(std::move(fontLookups)));
    if (!scene.empty()) {
        if (!engine.scenes.LoadSceneNow(scene)) {
            qv::Log::Error("cannot load the scene '" + scene + "'");
            return built;
        }
        built.status = 0;
        return built;
    }
    std::string error;
    const bool opened = GameStart::Prepare(engine, start, std::move(*read), built.catalogue, built.levelScene, error) &&
                        (start.levelFile.empty() ? GameStart::OpenTitle(engine, error)
                                                 : GameStart::OpenGameScene(engine, error));
    if (!opened) {
        qv::Log::Error("quorvane: " + error);
        return built;
    }
    built.status = 0;
    return built;
}

} // namespace

// quorvane play (and quorvane with no command): the game in a window, from its title screen; a
// press there continues through the loader at the level where the player left off. `--level
// FILE` starts on a level file at once, the way `quorvane sim` starts it, and `--scene NAME`
// opens one scene on its own (the demo scene). Winning a level moves on to the next.
int RunPlay(const Args& args) {
    std::string scene;
    std::string level;
    std::string dataDir;
    std::string assets; // empty: the game's own, found by the worker below
    int frameLimit = 0;
    qv::WindowOptions window;
    CommandLine line("quorvane [play] [--level FILE | --scene NAME] [--size WxH] [--data-dir DIR]",
                     "Plays in a resizable window, from the title screen; "
                     "F11 or Alt+Enter toggles full screen.");
    line.AddOption("--level", "FILE", "start on this level file at once instead of the title screen",
                   [&](const std::string& v) { level = v; return !v.empty(); });
    line.AddOption("--scene", "NAME", "open only this scene, without the game (e.g. demo)",
                   [&](const std::string& v) { scene = v; return !v.empty(); });
    line.AddOption("--size", "WxH", "the window's size in pixels (default 1280x720)",
                   [&](const std::string& v) { return CommandLine::ParseSize(v, window.width, window.height); });
    line.AddOption("--data-dir", "DIR", "the folder for settings and progress",
                   [&](const std::string& v) { dataDir = v; return CommandLine::CheckDataFolder(v); });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)",
                   [&](const std::string& v) { assets = v; return !v.empty(); });
    line.AddOption("--quit-after", "N", "close after N frames (0: play until closed)",
                   [&](const std::string& v) { return CommandLine::ParseCount(v, frameLimit); });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    if (!scene.empty() && !level.empty()) {
        std::fputs("quorvane play takes --level FILE or --scene NAME, not both\n", stderr);
        return 2;
    }

    // The title's music and the effects are synthesised once its first frame is on screen (see
    // AfterFirstFrame below).
    qv::SynthesisGate::Hold();
    const std::string dataFolder = dataDir.empty() ? qv::Application::DefaultPersistentDataPath() : dataDir;
    qv::Engine engine;
    engine.application.persistentDataPath = dataFolder;
    DeviceLocale::ReadPreferredLocale(engine.application);
    // A worker reads the content (setting more workers reading), puts it in place and builds the
    // first scene while this thread makes the window: SDL's video must start here, and it takes
    // the longest. Until the worker is done this thread touches nothing of the engine but its log
    // (on a failure), and the worker calls nothing of SDL's video. What is read is added in the
    // same order, with the same faults logged, as ever.
    GameStart::Options start;
    start.levelFile = level;
    // Until the window's picture is measured (its first frame), the scene is built for the size
    // asked of it.
    qv::Screen::SetSize(window.width, window.height);
    qv::BackgroundTask<StartedScene> started([&engine, assets, start, dataFolder, scene]() mutable {
        return StartScene(engine, assets, start, dataFolder, scene);
    });
    auto backend = qv::WindowBackend::Create(window);
    if (!backend) return 1;
    StartedScene built = started.get();
    if (built.status != 0) return built.status;
    qv::WindowBackend& windowBackend = *backend;
    engine.System<qv::RenderSystem>().SetBackend(std::move(backend));
    // When play stops on an error the process ends next: it closes the sound device, with no wait.
    struct CloseAudioAtExit {
        qv::Engine& engine;
        ~CloseAudioAtExit() { engine.System<qv::AudioSystem>().CloseAtExit(); }
    } closeAudio{engine};

    qv::WindowRunner runner(engine, windowBackend);
    runner.SetFrameLimit(frameLimit);
    // Opening the sound device and the text libraries, synthesising the music's first notes and
    // the effects, and looking for controllers (SDL reads its table of known pads and scans the
    // devices) wait until the title is on screen: the music then begins a frame later, and a pad
    // plugged in before is found then. The title's labels are pictures kept from the last start;
    // a label that is not kept opens the text libraries itself (FriBidi opens earlier, for the
    // translations being read). Opened during the start, the libraries slowed the window and
    // the first frame, whose memory they were mapping at the same time.
    runner.AfterFirstFrame([&engine] {
        engine.System<qv::AudioSystem>().OpenDevice();
        qv::TextLibraries::BeginOpening();
        qv::SynthesisGate::Release();
        GameContent::RenderEffectsAhead(engine);
        qv::ControllerService::Current().Initialize();
    });
    if (!level.empty()) {
        // The game scene's objects wake in one frame; the level is chosen after it.
        if (!runner.RunFrame(1.0f / 60.0f)) return 0;
        std::string error;
        if (!GameStart::ChooseLevel(engine, built.levelScene, error)) {
            qv::Log::Error("quorvane: " + error);
            return 2;
        }
    }
    runner.Run();
    EndPlay(engine);
    return 0;
}

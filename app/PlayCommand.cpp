#include <cstdio>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowRunner.h"

// quorvane play (and quorvane with no command): the game in a window.
int RunPlay(const Args& args) {
    std::string scene = "demo";
    std::string dataDir;
    std::string assets = QUORVANE_ASSETS;
    int frameLimit = 0;
    qv::WindowOptions window;
    CommandLine line("quorvane [play] [--scene NAME] [--size WxH] [--data-dir DIR]",
                     "Plays in a resizable window; F11 or Alt+Enter toggles full screen.");
    line.AddOption("--scene", "NAME", "the scene to open (default demo)",
                   [&](const std::string& v) { scene = v; return !v.empty(); });
    line.AddOption("--size", "WxH", "the window's size in pixels (default 1280x720)",
                   [&](const std::string& v) { return CommandLine::ParseSize(v, window.width, window.height); });
    line.AddOption("--data-dir", "DIR", "the folder for settings and progress",
                   [&](const std::string& v) { dataDir = v; return !v.empty(); });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)",
                   [&](const std::string& v) { assets = v; return !v.empty(); });
    line.AddOption("--quit-after", "N", "close after N frames (0: play until closed)",
                   [&](const std::string& v) { return CommandLine::ParseCount(v, frameLimit); });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }

    qv::Engine engine;
    if (!dataDir.empty()) engine.application.persistentDataPath = dataDir;
    auto backend = qv::WindowBackend::Create(window);
    if (!backend) return 1;
    qv::WindowBackend& windowBackend = *backend;
    engine.System<qv::RenderSystem>().SetBackend(std::move(backend));
    if (!qv::RenderContent::Prepare(engine, assets)) return 2;
    if (!engine.scenes.LoadSceneNow(scene)) {
        qv::Log::Error("cannot load the scene '" + scene + "'");
        return 2;
    }
    qv::WindowRunner runner(engine, windowBackend);
    runner.SetFrameLimit(frameLimit);
    runner.Run();
    return 0;
}

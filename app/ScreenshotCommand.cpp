#include <cstdio>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/AssetsFolder.h"
#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCapture.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/TextLibraries.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/content/Catalogue.h"
#include "game/board/BoardScreenshot.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

namespace {

// Ten minutes of play: longer than any sequence of the game, short enough to finish.
constexpr int kMaxFrames = 36000;

// The level played through the simulator's actions, then drawn as it stands once they have
// settled: a won level, an open menu, a level select page.
int RenderAfterActions(const qv::CaptureRequest& request, const std::string& level, const std::string& actions,
                       const std::string& dataDir, int frames, qv::Image& picture) {
    std::string error;
    std::optional<std::vector<SimAction>> script = SimAction::ParseList(actions, error);
    if (!script) {
        std::fprintf(stderr, "quorvane screenshot: %s\n", error.c_str());
        return 2;
    }
    SimOptions options;
    options.levelFile = level;
    options.assets = request.assetsFolder;
    options.seed = request.seed;
    options.dataDir = dataDir;
    options.pictureWidth = request.width;
    options.pictureHeight = request.height;
    Simulator sim(options);
    if (!sim.Open(error)) {
        std::fprintf(stderr, "quorvane screenshot: %s\n", error.c_str());
        return 2;
    }
    for (const SimAction& action : *script) sim.Perform(action);
    return sim.Picture(picture, frames) ? 0 : 1;
}


} // namespace

// quorvane screenshot: renders a scene offscreen, with no display, and writes a PNG.
int RunScreenshot(const Args& args) {
    qv::CaptureRequest request;
    request.assetsFolder = AssetsFolder::Default();
    request.scene = "";
    std::string out;
    std::string level;
    bool framesGiven = false;
    bool withGame = false;
    std::string actions;
    std::string dataDir;
    CommandLine line("quorvane screenshot (--scene NAME | --level FILE [--with-game]) [--frames N] --out FILE.png "
                     "[--size WxH]",
                     "Renders a scene, or the board of a level file, offscreen (no display needed) "
                     "after N frames of 1/60 s and writes the last frame as a PNG.");
    line.AddOption("--scene", "NAME", "the scene, assets/scenes/NAME.json",
                   [&](const std::string& v) { request.scene = v; return !v.empty(); });
    line.AddOption("--level", "FILE", "a level file (assets/levels/*.json format): its board",
                   [&](const std::string& v) { level = v; return !v.empty(); });
    line.AddFlag("--with-game", "the level as it is played: beside the game scene, with the tray and buttons",
                 [&] { withGame = true; });
    line.AddOption("--actions", "\"A; A; ...\"",
                   "with --with-game: actions in the syntax of quorvane sim, played first; the picture is "
                   "the last of --frames frames (default 1) after the last one has settled",
                   [&](const std::string& v) { actions = v; return !v.empty(); });
    line.AddOption("--data-dir", "DIR",
                   "the folder of settings, progress and caches to read and write (default: none; with --actions a "
                   "fresh temporary one)",
                   [&](const std::string& v) { dataDir = v; return CommandLine::CheckDataFolder(v); });
    line.AddOption("--frames", "N", "frames of 1/60 s to play first (default 1; 60 for a level; 300 with the game; at most 36000)",
                   [&](const std::string& v) {
                       framesGiven = true;
                       return CommandLine::ParseCount(v, request.frames, kMaxFrames);
                   });
    line.AddOption("--out", "FILE.png", "where to write the picture (a .png file)",
                   [&](const std::string& v) { out = v; return CommandLine::HasExtension(v, ".png"); });
    line.AddOption("--size", "WxH", "the picture's size in pixels (default 1280x720)",
                   [&](const std::string& v) { return CommandLine::ParseSize(v, request.width, request.height); });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)",
                   [&](const std::string& v) { request.assetsFolder = v; return !v.empty(); });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    if (request.scene.empty() == level.empty() || out.empty()) {
        std::fputs("quorvane screenshot needs --scene NAME or --level FILE, and --out FILE.png\n", stderr);
        return 2;
    }
    if (withGame && level.empty()) {
        std::fputs("quorvane screenshot: --with-game needs --level FILE\n", stderr);
        return 2;
    }
    if (!actions.empty() && !withGame) {
        std::fputs("quorvane screenshot: --actions needs --with-game\n", stderr);
        return 2;
    }
    // The text libraries open on a worker while the content is read.
    qv::TextLibraries::BeginOpening();
    // Without a data folder a picture is taken from a fresh start in a folder of its own, and
    // never reads or writes a player's settings, progress or caches. With --actions the
    // simulator makes its own fresh folder.
    std::optional<qv::TemporaryFolder> fresh;
    if (dataDir.empty() && actions.empty()) {
        fresh.emplace("quorvane-shot");
        if (fresh->path().empty()) {
            std::fputs("quorvane screenshot: cannot make a temporary data folder\n", stderr);
            return 1;
        }
        request.dataDir = fresh->path();
    } else {
        request.dataDir = dataDir;
    }
    qv::Image picture;
    std::unique_ptr<Catalogue> catalogue;
    if (!actions.empty()) {
        const int frames = framesGiven ? request.frames : 1;
        if (int status = RenderAfterActions(request, level, actions, dataDir, frames, picture)) return status;
    } else if (withGame) {
        // Opened as `quorvane sim` and the window open a level: the game scene, one frame for its
        // objects to wake, then the level; by 300 frames the first tower has reached the gate.
        if (!framesGiven) request.frames = 300;
        request.prepare = [&request](qv::Engine& engine) {
            return GameContent::Prepare(engine, request.assetsFolder);
        };
        request.open = [&](qv::Engine& engine) {
            GameStart::Options start;
            start.assets = request.assetsFolder;
            start.levelFile = level;
            std::string levelScene, error;
            bool ok = GameStart::Prepare(engine, start, catalogue, levelScene, error) &&
                      GameStart::OpenGameScene(engine, error);
            if (ok) {
                // Only the last frame is drawn, not this one.
                engine.System<qv::RenderSystem>().SetDrawing(false);
                engine.Step(1.0f / 60.0f);
            }
            ok = ok && GameStart::ChooseLevel(engine, levelScene, error);
            if (!ok) std::fprintf(stderr, "quorvane screenshot: %s\n", error.c_str());
            return ok;
        };
        switch (qv::SceneCapture::Render(request, picture)) {
        case qv::SceneCapture::Result::BadContent: return 2;
        case qv::SceneCapture::Result::NoRenderer: return 1;
        case qv::SceneCapture::Result::Ok: break;
        }
    } else if (!level.empty()) {
        BoardScreenshot::Request board{.assetsFolder = request.assetsFolder, .level = level,
                                       .frames = framesGiven ? request.frames : 60,
                                       .width = request.width, .height = request.height,
                                       .dataDir = request.dataDir};
        switch (BoardScreenshot::Render(board, picture)) {
        case BoardScreenshot::Result::BadContent: return 2;
        case BoardScreenshot::Result::NoRenderer: return 1;
        case BoardScreenshot::Result::Ok: break;
        }
    } else {
        // Scenes may hold the game's own components, not only the engine's, and read the
        // catalogue (the title's build settings, the loader's levels).
        request.prepare = [&](qv::Engine& engine) {
            if (!GameContent::Prepare(engine, request.assetsFolder)) return false;
            GameStart::Options start;
            start.assets = request.assetsFolder;
            std::string levelScene, error;
            if (GameStart::Prepare(engine, start, catalogue, levelScene, error)) return true;
            std::fprintf(stderr, "quorvane screenshot: %s\n", error.c_str());
            return false;
        };
        switch (qv::SceneCapture::Render(request, picture)) {
        case qv::SceneCapture::Result::BadContent: return 2;
        case qv::SceneCapture::Result::NoRenderer: return 1;
        case qv::SceneCapture::Result::Ok: break;
        }
    }
    qv::Engine logOnly(qv::EngineOptions{.readEnvironment = false});
    if (!qv::PngFile::Save(picture, out)) return 1;
    std::printf("wrote %s (%dx%d)\n", out.c_str(), picture.width, picture.height);
    return 0;
}

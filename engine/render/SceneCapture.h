#pragma once

#include <functional>
#include <string>

#include "engine/render/Image.h"

namespace qv {

class Engine;

struct CaptureRequest {
    std::string assetsFolder;
    std::string scene = "demo";
    int frames = 1; // frames of 1/60 s; the last one is the picture
    int width = 1280;
    int height = 720;
    uint64_t seed = 1;
    // The data folder the scene reads its settings and progress from and keeps its caches in;
    // empty for none, so a picture never depends on or writes into a player's folder.
    std::string dataDir;
    // Readies the engine's content; RenderContent::Prepare when not set.
    std::function<bool(Engine&)> prepare;
    // Opens what is to be drawn; loads `scene` by name when not set.
    std::function<bool(Engine&)> open;
};

// Renders a scene with the offscreen backend and no display: what `quorvane screenshot` and
// the image tests use. Makes its own engine, so nothing else may be running one meanwhile.
class SceneCapture {
public:
    enum class Result { Ok, BadContent, NoRenderer };

    static Result Render(const CaptureRequest& request, Image& picture);
    // Plays `frames` frames of 1/60 s headless and draws only the last; with none, draws the
    // scene as it stands.
    static void PlayFrames(Engine& engine, int frames);
};

} // namespace qv

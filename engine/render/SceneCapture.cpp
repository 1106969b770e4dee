/*
 * Builds a private engine, readies its content, gives it an offscreen backend, opens the scene,
 * plays the frames and copies out the last picture. The picture is written only on success.
 */
#include "engine/render/SceneCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"

namespace qv {

SceneCapture::Result SceneCapture::Render(const CaptureRequest& request, Image& picture) {
    Engine engine(EngineOptions{.seed = request.seed});
    engine.application.persistentDataPath = request.dataDir;
    bool prepared = request.prepare ? request.prepare(engine)
                                    : RenderContent::Prepare(engine, request.assetsFolder);
    if (!prepared) return Result::BadContent;
    auto backend = OffscreenBackend::Create(request.width, request.height);
    if (!backend) return Result::NoRenderer;
    // Ownership moves to the render system below; this reference still reaches the backend for
    // reading back and holds as long as the engine keeps it.
    RenderBackend& target = *backend;
    auto& render = engine.System<RenderSystem>();
    render.SetBackend(std::move(backend));
    if (request.open) {
        if (!request.open(engine)) return Result::BadContent;
    } else if (!engine.scenes.LoadSceneNow(request.scene)) {
        Log::Error("cannot load the scene '" + request.scene + "'");
        return Result::BadContent;
    }
    PlayFrames(engine, request.frames);
    picture = target.ReadPixels();
    return Result::Ok;
}

void SceneCapture::PlayFrames(Engine& engine, int frames) {
    auto& render = engine.System<RenderSystem>();
    HeadlessRunner runner(engine);
    render.SetDrawing(false);
    // With 3 frames, two steps run undrawn and the third, after drawing is switched on again,
    // makes the picture. With none, the scene is drawn without advancing time.
    for (int frame = 0; frame + 1 < frames; ++frame) runner.StepFrame(HeadlessRunner::kFrameStep);
    render.SetDrawing(true);
    if (frames > 0) runner.StepFrame(HeadlessRunner::kFrameStep);
    else render.RenderFrame();
}

} // namespace qv

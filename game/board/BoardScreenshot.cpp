/*
 * Renders a level to an image without a window, in an engine of its own that lasts for one call.
 * It attaches an offscreen backend, loads the content and templates, sets up a camera and the
 * GameManager, loads the level as a scene, plays the requested frames and reads the pixels. The
 * picture is written only when the result is Ok.
 */
#include "game/board/BoardScreenshot.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCapture.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/level/GameManager.h"

BoardScreenshot::Result BoardScreenshot::Render(const Request& request, qv::Image& picture) {
    qv::Engine engine(qv::EngineOptions{.seed = request.seed});
    engine.application.persistentDataPath = request.dataDir;
    auto backend = qv::OffscreenBackend::Create(request.width, request.height);
    if (!backend) return Result::NoRenderer;
    // Taken before the backend is moved into the render system, as the pixels are read through it
    // at the end.
    qv::RenderBackend& target = *backend;
    engine.System<qv::RenderSystem>().SetBackend(std::move(backend));
    if (!GameContent::Prepare(engine, request.assetsFolder)) return Result::BadContent;
    BoardTemplates templates;
    std::string error;
    if (!BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error)) {
        qv::Log::Error(error);
        return Result::BadContent;
    }

    // The camera frames the board's 6 x 4.8 units (its centre is at (0.1, -0.1)).
    qv::GameObject* eye = qv::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0.1f, -0.1f, -10});
    eye->AddComponent<qv::Camera>()->orthographicSize = 3;
    // The camera and the manager are made before the level scene, so both are marked to survive
    // its loading.
    qv::Object::DontDestroyOnLoad(eye);
    qv::GameObject* controller = qv::GameObject::Create("GameManager");
    qv::Object::DontDestroyOnLoad(controller);
    auto* gm = controller->AddComponent<GameManager>();
    templates.ApplyTo(*gm);

    std::string path = request.level;
    engine.scenes.RegisterScene("level", [path, &templates](qv::Scene&) { return LevelBuilder::Load(path, templates); });
    if (!engine.scenes.LoadSceneNow("level")) return Result::BadContent;
    // Needs the loaded scene, and comes before any frame is played.
    gm->TakeLevelSettings();
    qv::SceneCapture::PlayFrames(engine, request.frames);
    picture = target.ReadPixels();
    return Result::Ok;
}

#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/PixelMap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace qv::test {

// An engine with captured log lines and a camera showing 16 x 9 world units (x -8 to 8,
// y -4.5 to 4.5), so at 160 x 90 pixels one world unit is 10 pixels.
struct RenderTestScene {
    RenderTestScene() {
        engine.log.ClearSinks();
        log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = Color::black();
    }

    // An offscreen picture of this size becomes the render target.
    OffscreenBackend& UseOffscreen(int width = 160, int height = 90) {
        auto backend = OffscreenBackend::Create(width, height);
        OffscreenBackend& ref = *backend;
        render().SetBackend(std::move(backend));
        return ref;
    }

    RenderSystem& render() { return engine.System<RenderSystem>(); }
    SpriteAtlas& atlas() { return engine.System<SpriteAtlas>(); }

    // A solid square sprite of one colour, `pixels` wide, 10 pixels per unit.
    const Sprite* SolidSprite(const std::string& name, Color color, int pixels = 10) {
        PixelMap map;
        map.name = name;
        map.width = map.height = pixels;
        map.pixelsPerUnit = 10;
        Image frame(pixels, pixels);
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x) frame.SetPixel(x, y, color);
        map.frames.push_back(frame);
        atlas().AddPixelMaps({map});
        atlas().Bake();
        return atlas().Find(name);
    }

    SpriteRenderer* AddSprite(const std::string& name, const Sprite* sprite, Vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        return renderer;
    }

    Engine engine{EngineOptions{.seed = 7, .logToStderr = false}};
    CaptureSink* log = nullptr;
    Camera* camera = nullptr;
};

// Channels as 0-255 integers, for comparing pixels with a tolerance.
struct Rgb8 {
    int r, g, b;
};
inline Rgb8 ToRgb8(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

} // namespace qv::test

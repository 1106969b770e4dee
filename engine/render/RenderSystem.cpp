/*
 * Runs one frame from components to backend: RenderFrame brings Screen up to the backend's size,
 * Collect refills and sorts the queue, and Submit walks it in order, placing world commands
 * through the camera. The size comes first because collectors lay themselves out by Screen. The
 * queue stays filled until the next collection, so it can be inspected afterwards.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace qv {

RenderSystem& RenderSystem::Current() { return Engine::Current().System<RenderSystem>(); }

// Takes ownership; null is allowed and leaves Screen at its last size.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    if (backend_) {
        Vec2 size = backend_->outputSize();
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
}

int RenderSystem::AddCollector(Collector collector) {
    collectors_.emplace_back(nextCollectorId_, std::move(collector));
    // Returns the id just stored, then advances, so a removed collector's id is not handed out
    // again.
    return nextCollectorId_++;
}

void RenderSystem::RemoveCollector(int id) {
    std::erase_if(collectors_, [id](const auto& entry) { return entry.first == id; });
}

void RenderSystem::OnFrame(FramePhase phase, const TimeState&) {
    if (phase == FramePhase::Render) RenderFrame();
}

void RenderSystem::SetFlashStrength(float strength) { flashStrength_ = std::clamp(strength, 0.0f, 1.0f); }

void RenderSystem::RenderFrame() {
    if (!drawing_) return;
    if (backend_) {
        Vec2 size = backend_->outputSize();
        // Catches a backend whose size changed since the last frame, such as a resized window.
        if (size.x != Screen::width() || size.y != Screen::height())
            Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    Collect();
    if (backend_) Submit(Camera::main());
}

void RenderSystem::Collect() {
    queue_.Clear();
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    CollectContext context{queue_, layers_, screen};
    for (Drawable* drawable : GameObject::FindObjectsOfType<Drawable>())
        if (drawable->enabled()) drawable->Collect(context);
    for (auto& [id, collector] : collectors_) collector(context);
    queue_.Sort();
}

void RenderSystem::Submit(const Camera* camera) {
    Vec2 screen = backend_->outputSize();
    backend_->BeginFrame(camera ? camera->backgroundColor : Color::black());
    Rect viewport = camera ? camera->Viewport(screen) : Rect{};
    bool clippedToViewport = false;
    for (const RenderItem& item : queue_.items()) {
        bool world = item.command.space == DrawSpace::World;
        // With no camera, world things have no place on the screen and are skipped; screen-space
        // ones are still drawn, over black.
        if (world && !camera) continue;
        // The clip changes only where the sorted items switch space: world, world, screen sets it
        // twice, not three times.
        if (world != clippedToViewport) {
            // World things stay inside the picture; the letterbox bars belong to the screen.
            backend_->SetClip(world ? viewport : Rect{});
            clippedToViewport = world;
        }
        DrawCommand command = world ? ToScreen(item.command, *camera, screen) : item.command;
        // Scales the copy, so the queued command keeps the strength the game asked for.
        command.flashMix *= flashStrength_;
        backend_->Draw(command);
    }
    // An empty rect lifts the clip, so a frame ending on a world item doesn't leave it set.
    backend_->SetClip({});
    backend_->Present();
}

DrawCommand RenderSystem::ToScreen(const DrawCommand& world, const Camera& camera, Vec2 screenSize) {
    DrawCommand placed = world;
    placed.space = DrawSpace::Screen;
    placed.rect = camera.WorldToScreenRect(world.rect, screenSize);
    return placed;
}

} // namespace qv

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingLayers.h"

namespace qv {

class Camera;

// Draws the frame in FramePhase::Render: collects every active, enabled Drawable (and any
// extra collectors), sorts them by layer, order and depth, places world-space commands through
// the main camera and hands them to the backend, then presents. With no backend it only
// collects. The backend's size is kept in the engine's Screen.
class RenderSystem : public EngineSystem {
public:
    using Collector = std::function<void(CollectContext&)>;

    // The current engine's render system.
    static RenderSystem& Current();

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // While drawing is off, frames are neither collected nor drawn (a capture that keeps the
    // last of many frames draws only that one).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    RenderBackend* backend() const { return backend_.get(); }

    SortingLayers& sortingLayers() { return layers_; }

    // How much of every flash overlay (a sprite's _FlashMix silhouette) is drawn: 1 draws them
    // as the game asks, less softens them all alike for players who need calmer pictures.
    // Kept within [0, 1].
    void SetFlashStrength(float strength);
    float flashStrength() const { return flashStrength_; }

    // Something that is not a component and still draws (the UI may use it); returns an id.
    int AddCollector(Collector collector);
    void RemoveCollector(int id);

    // Collects, sorts and draws one frame now.
    void RenderFrame();
    // The sorted items of the last frame (for tests and tools).
    const RenderQueue& lastQueue() const { return queue_; }

    void OnFrame(FramePhase phase, const TimeState& time) override;

    // A world-space command placed on the screen by `camera` on a screen of `screenSize`.
    static DrawCommand ToScreen(const DrawCommand& world, const Camera& camera, Vec2 screenSize);

private:
    void Collect();
    void Submit(const Camera* camera);

    std::unique_ptr<RenderBackend> backend_;
    SortingLayers layers_;
    RenderQueue queue_;
    std::vector<std::pair<int, Collector>> collectors_;
    int nextCollectorId_ = 1;
    bool drawing_ = true;
    float flashStrength_ = 1;
};

} // namespace qv

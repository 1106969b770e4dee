#pragma once

#include "engine/render/RenderBackend.h"

namespace qv {

// Draws nothing: for headless runs that still want the render phase to collect and sort.
class NullBackend : public RenderBackend {
public:
    explicit NullBackend(Vec2 size = {1280, 720}) : size_(size) {}

    const char* name() const override { return "null"; }
    Vec2 outputSize() const override { return size_; }
    void BeginFrame(Color) override { drawsThisFrame_ = 0; }
    void SetClip(Rect) override {}
    void Draw(const DrawCommand&) override { ++drawsThisFrame_; }
    void Present() override { ++framesPresented_; lastFrameDraws_ = drawsThisFrame_; }

    int lastFrameDraws() const { return lastFrameDraws_; }

private:
    Vec2 size_;
    int drawsThisFrame_ = 0;
    int lastFrameDraws_ = 0;
};

} // namespace qv

#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawCommand.h"

namespace qv {

// What a renderer draws on: a window, an offscreen surface, or nothing. Every call takes
// screen pixels (origin top-left, y down); the render system has already placed world-space
// commands through the camera.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    // The drawable area in pixels.
    virtual Vec2 outputSize() const = 0;

    // Starts a frame: fills everything with `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // Confines the following draws to `rect`; an empty rect lifts the limit.
    virtual void SetClip(Rect rect) = 0;
    // One quad in screen space (command.space is ignored).
    virtual void Draw(const DrawCommand& command) = 0;
    // Shows the frame (window) or keeps it for reading back (offscreen).
    virtual void Present() = 0;

    // The last presented frame, when the backend can read it back; an empty image otherwise.
    virtual Image ReadPixels() const { return {}; }
    // Writes the last frame as a PNG; false, logged, when the backend cannot.
    virtual bool SavePng(const std::string& path) const;

    int framesPresented() const { return framesPresented_; }

protected:
    int framesPresented_ = 0;
};

} // namespace qv

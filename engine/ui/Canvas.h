#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Drawable.h"

namespace qv {

class Camera;
class Graphic;

enum class CanvasRenderMode {
    // Over the screen: 600 canvas units high (`referenceHeight`), as wide as the screen's
    // shape allows, scaled to the screen's pixels.
    ScreenSpace,
    // In the world: `worldSize` canvas units centred on the object's position, one canvas
    // unit being `worldUnitsPerUnit` world units, seen through the main camera.
    WorldSpace,
};

// The root of a piece of interface. Its graphics (images, texts under it, in hierarchy order,
// later ones on top) are drawn in its sorting layer and order; graphics under a nested canvas
// belong to that one instead.
class Canvas : public Drawable {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    float referenceHeight = 600;
    Vec2 worldSize{400, 300};
    float worldUnitsPerUnit = 0.01f;
    std::string sortingLayerName = "GUI";
    int sortingOrder = 0;

    // The canvas's own rectangle in canvas units: origin top-left, y down.
    Rect rect() const;
    Vec2 size() const;
    // Screen pixels per canvas unit on a screen of `screenSize`.
    float PixelsPerUnit(Vec2 screenSize) const;

    Rect CanvasToScreen(Rect canvasRect, Vec2 screenSize) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint, Vec2 screenSize) const;

    // The active, enabled graphics that belong to this canvas, in drawing order.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    void Collect(CollectContext& context) override;

private:
    void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) const;
    Rect CanvasToWorld(Rect canvasRect) const;
    Vec2 worldOrigin() const; // the world point of the canvas's top-left corner
};

// The current screen's size in pixels.
Vec2 CurrentScreenSize();

} // namespace qv

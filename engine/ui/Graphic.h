#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv {

class Canvas;

// One quad of an interface element, in canvas units (origin top-left, y down).
struct CanvasQuad {
    Rect rect;
    std::shared_ptr<const Image> texture; // none: a solid quad
    PixelRect source;
    Color color = Color::white();
};

// What a graphic draws into for its canvas in one frame.
struct CanvasDrawList {
    float pixelsPerUnit = 1; // screen pixels per canvas unit, for crisp text
    std::vector<CanvasQuad> quads;
};

// Something a canvas draws and the event system can hit: an image or a text. With
// raycastTarget off, pointers pass through it to whatever lies below.
class Graphic : public Component {
public:
    bool raycastTarget = true;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // The canvas this graphic belongs to: the nearest one up its parents.
    Canvas* canvas() const;
    Rect canvasRect() const;
    // Whether a point in canvas units hits this graphic.
    virtual bool HitTest(Vec2 canvasPoint) const { return canvasRect().Contains(canvasPoint); }

    virtual void AddQuads(CanvasDrawList& list) = 0;

private:
    Color color_ = Color::white();
};

} // namespace qv

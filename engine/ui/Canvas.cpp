/*
 * Converts between canvas units, screen pixels and world units, and turns the graphics below a
 * canvas into draw commands. Collecting walks the hierarchy, lets each graphic add quads in canvas
 * units, then maps each quad to the screen or the world according to the render mode. A scale of
 * zero stands for a canvas that can't be shown, and the conversions and collecting check for it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Graphic.h"

namespace qv {

Vec2 CurrentScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// On a 1920 by 1080 screen with reference height 600 the scale is 1.8, so the canvas is about 1067
// units wide.
Vec2 Canvas::size() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return worldSize;
    Vec2 screen = CurrentScreenSize();
    float scale = PixelsPerUnit(screen);
    return {scale > 0 ? screen.x / scale : 0, referenceHeight};
}

Rect Canvas::rect() const {
    Vec2 s = size();
    return {0, 0, s.x, s.y};
}

float Canvas::PixelsPerUnit(Vec2 screenSize) const {
    if (renderMode == CanvasRenderMode::ScreenSpace)
        return referenceHeight > 0 ? screenSize.y / referenceHeight : 0;
    const Camera* camera = Camera::main();
    return camera ? camera->PixelsPerUnit(screenSize) * worldUnitsPerUnit : 0;
}

// The defaults, 400 by 300 units at 0.01, put the corner of a canvas centred on the world origin
// at (-2, 1.5).
Vec2 Canvas::worldOrigin() const {
    Vec3 centre = transform().position();
    return {centre.x - worldSize.x * worldUnitsPerUnit / 2,
            centre.y + worldSize.y * worldUnitsPerUnit / 2};
}

// World y points up, so the rectangle's bottom edge becomes its world y. From corner (-2, 1.5),
// {0, 0, 100, 50} at 0.01 becomes {-2, 1, 1, 0.5}.
Rect Canvas::CanvasToWorld(Rect r) const {
    Vec2 origin = worldOrigin();
    float k = worldUnitsPerUnit;
    return {origin.x + r.x * k, origin.y - (r.y + r.height) * k, r.width * k, r.height * k};
}

Rect Canvas::CanvasToScreen(Rect r, Vec2 screenSize) const {
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        float k = PixelsPerUnit(screenSize);
        return {r.x * k, r.y * k, r.width * k, r.height * k};
    }
    const Camera* camera = Camera::main();
    return camera ? camera->WorldToScreenRect(CanvasToWorld(r), screenSize) : Rect{};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p, Vec2 screenSize) const {
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        float k = PixelsPerUnit(screenSize);
        return k > 0 ? p / k : Vec2{};
    }
    const Camera* camera = Camera::main();
    // A point far outside any ordinary canvas, so that a failed conversion isn't taken for the
    // top-left corner.
    if (!camera || worldUnitsPerUnit <= 0) return {-1e9f, -1e9f};
    Vec3 world = camera->ScreenToWorldPoint(p, screenSize);
    Vec2 origin = worldOrigin();
    return {(world.x - origin.x) / worldUnitsPerUnit, (origin.y - world.y) / worldUnitsPerUnit};
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    // Ancestors are checked once here; the walk below then needs only each child's own active
    // flag.
    if (gameObject().activeInHierarchy()) CollectGraphics(gameObject(), out);
    return out;
}

void Canvas::CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) const {
    // An object's own graphics go in before its children's, so children are drawn over their
    // parent.
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->enabled()) out.push_back(graphic);
    for (const GameObject* child : object.children()) {
        if (!child->activeSelf()) continue;
        if (child->GetComponent<Canvas>()) continue; // a nested canvas draws its own
        CollectGraphics(*child, out);
    }
}

void Canvas::Collect(CollectContext& context) {
    Vec2 screen = context.screenSize;
    bool world = renderMode == CanvasRenderMode::WorldSpace;
    if (world && !Camera::main()) return;
    CanvasDrawList list;
    list.pixelsPerUnit = PixelsPerUnit(screen);
    if (list.pixelsPerUnit <= 0) return;
    for (Graphic* graphic : GraphicsInDrawOrder()) graphic->AddQuads(list);

    // All quads share this key, so it can't order them among themselves; they are added to the
    // queue in drawing order.
    SortKey key{context.layers.IndexOf(sortingLayerName), sortingOrder,
                world ? transform().position().z : 0};
    for (CanvasQuad& quad : list.quads) {
        DrawCommand command;
        command.space = world ? DrawSpace::World : DrawSpace::Screen;
        command.rect = world ? CanvasToWorld(quad.rect) : CanvasToScreen(quad.rect, screen);
        command.texture = std::move(quad.texture);
        command.source = quad.source;
        command.color = quad.color;
        context.queue.Add(key, std::move(command));
    }
}

} // namespace qv

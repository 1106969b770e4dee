/*
 * Maps between world units and screen pixels through two matching rectangles: Viewport, the
 * letterboxed picture in pixels, and WorldBounds, the world area it shows. PixelsPerUnit, taken
 * from their heights, is the scale for both axes, and y is flipped on the way. Overloads without a
 * screen size use the current Screen. Awake and OnDestroy maintain the registry that main()
 * searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraRegistry.h"
#include "engine/core/Screen.h"

namespace qv {

// Cameras are known from the moment they wake, so finding the main one looks at the cameras
// only, not at every object.
void Camera::Awake() { Engine::Current().System<CameraRegistry>().Add(this); }
// The registry holds raw pointers, so a camera must leave it before it dies or main() would read a
// dangling one.
void Camera::OnDestroy() { Engine::Current().System<CameraRegistry>().Remove(this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : Engine::Current().System<CameraRegistry>().cameras()) {
        if (!camera->enabled() || !camera->gameObject().activeInHierarchy()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        // Kept only as the fallback; the loop goes on because a later camera may carry the tag.
        if (!first) first = camera;
    }
    return first;
}

Rect Camera::Letterbox(Vec2 screen, float aspect) {
    // Without a usable size or aspect the whole screen is the picture, which also keeps zero out
    // of the divisions below.
    if (screen.x <= 0 || screen.y <= 0 || aspect <= 0) return {0, 0, screen.x, screen.y};
    float width = screen.x;
    float height = screen.y;
    // A 1000 x 500 screen with aspect 1.6 has ratio 2, so the width becomes 800 and the picture
    // starts at x = 100.
    if (screen.x / screen.y > aspect) width = std::round(screen.y * aspect);
    else height = std::round(screen.x / aspect);
    return {std::floor((screen.x - width) / 2), std::floor((screen.y - height) / 2), width, height};
}

Rect Camera::Viewport(Vec2 screenSize) const { return Letterbox(screenSize, aspect); }

Rect Camera::Viewport() const {
    return Viewport({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vec2 Camera::center() const { return transform().position().xy(); }

Rect Camera::WorldBounds() const {
    float height = orthographicSize * 2;
    float width = height * aspect;
    Vec2 c = center();
    return {c.x - width / 2, c.y - height / 2, width, height};
}

float Camera::PixelsPerUnit(Vec2 screenSize) const {
    return Viewport(screenSize).height / (orthographicSize * 2);
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    Rect view = Viewport(screenSize);
    Rect bounds = WorldBounds();
    float ppu = PixelsPerUnit(screenSize);
    // y is measured down from the top of the bounds, so the world's top edge lands on view.y.
    return {view.x + (world.x - bounds.x) * ppu, view.y + (bounds.y + bounds.height - world.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const {
    Rect view = Viewport(screenSize);
    Rect bounds = WorldBounds();
    float ppu = PixelsPerUnit(screenSize);
    // The exact inverse of WorldToScreenPoint in x and y; depth cannot be recovered from a pixel,
    // so z is 0.
    return {bounds.x + (screen.x - view.x) / ppu, bounds.y + bounds.height - (screen.y - view.y) / ppu,
            0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(
        world, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ScreenToWorldPoint(
        screen, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Rect Camera::WorldToScreenRect(Rect world, Vec2 screenSize) const {
    // With world y running up, the top edge is y + height, and it gets the smaller screen y.
    Vec2 topLeft = WorldToScreenPoint({world.x, world.y + world.height, 0}, screenSize);
    Vec2 bottomRight = WorldToScreenPoint({world.x + world.width, world.y, 0}, screenSize);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

} // namespace qv

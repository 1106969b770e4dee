#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace qv {

// An orthographic camera at its object's position. `orthographicSize` is half the picture's
// height in world units. The picture keeps the `aspect` (width / height) it was designed for:
// on a screen of another shape it is letterboxed (bars left and right, or top and bottom, in the
// background colour). Screen points are pixels, origin top-left, y down.
class Camera : public Component {
public:
    float orthographicSize = 3;
    float aspect = 16.0f / 9.0f;
    Color backgroundColor = Color::FromRgba8(0x1d, 0x17, 0x1c);

    // The camera that draws: the first enabled one tagged "MainCamera", else the first enabled
    // (of active objects, in the order the cameras woke).
    static Camera* main();

    void Awake() override;
    void OnDestroy() override;

    // The picture's rectangle on a screen of this size, in pixels.
    Rect Viewport(Vec2 screenSize) const;
    Rect Viewport() const; // on the current Screen

    // The world rectangle the camera sees (x, y bottom-left).
    Rect WorldBounds() const;
    // Screen pixels per world unit.
    float PixelsPerUnit(Vec2 screenSize) const;

    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // A world rectangle (x, y bottom-left) as a screen rectangle (x, y top-left).
    Rect WorldToScreenRect(Rect world, Vec2 screenSize) const;

    // Viewport that keeps `aspect` inside a screen of `screenSize`, centred.
    static Rect Letterbox(Vec2 screenSize, float aspect);

private:
    Vec2 center() const;
};

} // namespace qv

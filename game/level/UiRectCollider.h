#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

// Keeps the 2D box collider on the same object over the object's interface rectangle, in
// world units through the main camera, so point queries at the mouse's world point find the
// windows of a screen-space canvas (the menus close when a click lands outside them).
class UiRectCollider : public qv::Component {
public:
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }
    // Fits the collider to the rectangle now.
    void Sync();
    // Every active one, so a query made before this frame's LateUpdate sees where the windows
    // are now.
    static void SyncAll();
    // A screen point (pixels, y down) as a world point through the main camera; without a
    // camera screen pixels are taken as world units.
    static qv::Vec2 ScreenToWorld(qv::Vec2 screenPoint);
};

/*
 * Looks the pointer up afresh on each call and keeps no state; the world position is built from
 * the screen position.
 */
#include "game/controls/InputUtils.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

qv::Vec2 InputUtils::ScreenPointerPosition() {
    const qv::Input& input = qv::Input::Current();
    if (input.touchCount() > 0) return input.GetTouch(0).position;
    return input.mousePosition();
}

qv::Vec3 InputUtils::WorldMousePosition() {
    qv::Vec2 screen = ScreenPointerPosition();
    qv::Camera* camera = qv::Camera::main();
    if (!camera) return {screen.x, screen.y, 0};
    qv::Vec3 world = camera->ScreenToWorldPoint(screen);
    // Both paths thus return depth 0.
    world.z = 0;
    return world;
}

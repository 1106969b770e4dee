#pragma once

#include "engine/core/Vector.h"

// Where the pointer is: the first touch on a frame with touches, else the mouse.
class InputUtils {
public:
    // Screen pixels, origin top-left.
    static qv::Vec2 ScreenPointerPosition();
    // Through the main camera, at depth 0; the screen point itself when there is no camera.
    static qv::Vec3 WorldMousePosition();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {
class Canvas;
}

// Fits the orthographic camera and the two side panels to the device's screen once, when the
// level screen is made: the camera shows at least `orthoSize` units above and below the centre
// and at least the `width` : `height` design shape; the world-space interface canvas goes to the
// right edge, the left panel to the left edge, clear of a notch.
class CameraResize : public qv::Component {
public:
    float orthoSize = 3;
    float width = 9;
    float height = 6;
    // Results: the visible world width and height.
    float widX = 0;
    float heiY = 0;
    qv::Ref<qv::Canvas> guiCanvas;
    qv::Ref<qv::GameObject> notchMask;
    qv::Ref<qv::GameObject> leftPanel;

    // The camera's half height for a screen of that many pixels.
    float HalfHeightFor(int screenWidth, int screenHeight, bool tvBox) const;
    // Rounds to two decimals, halves to the even neighbour.
    static float Round2(float value);

    void Resize();
    void Awake() override { Resize(); }
};

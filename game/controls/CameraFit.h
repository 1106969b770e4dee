#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace qv {
class Camera;
}

// Fits the camera on its object to the game screen: the picture takes the window's own shape
// (no bars), and the world rectangle `content` (the board, the tray and the buttons) is kept
// whole and centred. Art pixels are drawn at a whole multiple of the screen's pixels whenever
// that still shows all of `content`; on windows too small for even one, the fit is exact.
class CameraFit : public qv::Component {
public:
    // World rectangle that must stay in view, x and y its bottom-left corner.
    qv::Rect content{-5.1f, -3.0f, 10.2f, 6.0f};
    // Art pixels per world unit (the atlas's 20).
    float artPixelsPerUnit = 20;
    bool wholePixels = true;

    // The half height in world units that shows `content` on a screen of this size.
    float OrthographicSizeFor(qv::Vec2 screenSize) const;
    // Applies the fit to the camera for the current screen.
    void Fit();
    // Where the fitted camera rests; a screen shake moves it about this point.
    qv::Vec2 RestPosition() const { return content.center(); }

    void Awake() override { Fit(); }
    // Fits again only when the screen changed size, so a shake of the camera in between shows.
    void LateUpdate() override;

private:
    qv::Vec2 fittedScreen_{};
};

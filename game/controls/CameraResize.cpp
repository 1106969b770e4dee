/*
 * Sizes the camera for the device and places the side panels at the edges it then shows. Resize
 * asks HalfHeightFor for the half height `o`; aspect * o is then the half width in world units,
 * from which the panels' horizontal positions and widX are derived.
 */
#include "game/controls/CameraResize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/platform/AndroidTvChecker.h"

// 0.125 gives 0.12 and 0.375 gives 0.38 under the default rounding mode; std::round would make the
// first 0.13.
float CameraResize::Round2(float value) { return static_cast<float>(std::nearbyint(value * 100.0) / 100.0); }

float CameraResize::HalfHeightFor(int screenWidth, int screenHeight, bool tvBox) const {
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    if (tvBox) {
        const float steps = std::floor((static_cast<float>(screenHeight) - 600.0f) / 200.0f * 100.0f) / 100.0f;
        // A height of 720 gives 0.6 + 3 = 3.6; 1080 would give 5.4 and is held at 4.15.
        return std::clamp(steps + 3.0f, 3.0f, 4.15f);
    }
    // With the default fields a 4:3 screen needs 3 * 1.5 / 1.333 = 3.375 to show the design width;
    // at 16:9 orthoSize itself is the larger.
    return std::max(orthoSize, orthoSize * (width / height) / aspect);
}

void CameraResize::Resize() {
    const int w = qv::Screen::width(), h = qv::Screen::height();
    if (w == 0 || h == 0 || !guiCanvas || !leftPanel) return;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float o = HalfHeightFor(w, h, AndroidTvChecker::IsAndroidOrFireTv());
    qv::Camera* camera = qv::Camera::main();
    if (camera) camera->orthographicSize = o;

    qv::Transform& canvas = guiCanvas->transform();
    const qv::Vec3 was = canvas.position();
    const float canvasY = Round2(std::ceil(static_cast<float>(h / 600) / 200.0f * 100.0f) / 100.0f);
    canvas.SetPosition({Round2(aspect * o - 2.0f) + 0.02f, canvasY, was.z});

    float r = 0;
    const bool notch = qv::Screen::safeArea().x > 0;
    if (notchMask) notchMask->SetActive(notch);
    if (notch && camera) {
        const qv::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        // Taking the difference of two points turns 55 pixels into a world width, whatever the
        // camera's position.
        r = camera->ScreenToWorldPoint({55, 0}, size).x - camera->ScreenToWorldPoint({0, 0}, size).x;
    } else if (aspect * o > 7.5f) {
        r = 0.9f;
    }
    leftPanel->transform().SetPosition({r + 0.2f - aspect * o, canvasY + 1.0f, was.z});
    widX = 2.0f * aspect * o;
    heiY = 2.0f * o;
}

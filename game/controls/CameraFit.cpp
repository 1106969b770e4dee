/*
 * Chooses an orthographic half height that keeps `content` in view and centres the camera on it.
 * Fit applies it and records the screen size, which LateUpdate compares with the current one to
 * decide on a new fit.
 */
#include "game/controls/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

float CameraFit::OrthographicSizeFor(qv::Vec2 screenSize) const {
    if (screenSize.x <= 0 || screenSize.y <= 0 || content.width <= 0 || content.height <= 0) return 3;
    const float aspect = screenSize.x / screenSize.y;
    const float exact = std::max(content.height / 2, content.width / (2 * aspect));
    if (!wholePixels || artPixelsPerUnit <= 0) return exact;
    // Screen pixels per art pixel at the exact fit, rounded down to a whole number.
    const float scale = std::floor(screenSize.y / (2 * exact * artPixelsPerUnit) + 1e-4f);
    if (scale < 1) return exact;
    // Rounding the scale down can only widen the view: on 1366 by 768 with the default fields, the
    // exact half height 3 gives a scale of 6.4, cut to 6, and the result is 3.2.
    return screenSize.y / (2 * scale * artPixelsPerUnit);
}

void CameraFit::Fit() {
    qv::Camera* camera = gameObject().GetComponent<qv::Camera>();
    if (!camera) return;
    const qv::Vec2 screen{static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())};
    if (screen.x <= 0 || screen.y <= 0) return;
    // Recorded only after the checks above, so while the object has no camera LateUpdate keeps
    // trying.
    fittedScreen_ = screen;
    camera->aspect = screen.x / screen.y;
    camera->orthographicSize = OrthographicSizeFor(screen);
    qv::Vec3 p = transform().position();
    const qv::Vec2 centre = content.center();
    transform().SetPosition({centre.x, centre.y, p.z});
}

void CameraFit::LateUpdate() {
    const qv::Vec2 screen{static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())};
    if (screen.x != fittedScreen_.x || screen.y != fittedScreen_.y) Fit();
}

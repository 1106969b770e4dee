/*
 * Brings the picture to 600 lines, on mobile from any height and on a TV box only from a smaller
 * one.
 */
#include "game/scenes/ScreenMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

void ScreenMode::Picture600High() {
    if (!qv::Application::isMobilePlatform()) return;
    const int w = qv::Screen::width(), h = qv::Screen::height();
    if (h <= 0) return;
    // The width keeps the screen's shape, rounded down: 1920 by 1080 becomes 1066 by 600.
    qv::Screen::SetSize(static_cast<int>(std::floor(static_cast<float>(w) / static_cast<float>(h) * 600.0f)), 600);
    qv::Engine::Current().screen.fullScreen = true;
}

void ScreenMode::AtLeast600OnTv() {
    const int w = qv::Screen::width(), h = qv::Screen::height();
    if (h <= 0 || h >= 600) return;
    const bool fullScreen = qv::Engine::Current().screen.fullScreen;
    // 640 by 480 would scale to 800 wide, so it gets 900.
    qv::Screen::SetSize(std::max(900, w * 600 / h), 600);
    // Puts back the mode read before the resize.
    qv::Engine::Current().screen.fullScreen = fullScreen;
}

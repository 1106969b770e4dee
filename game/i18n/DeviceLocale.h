#pragma once

#include <string>

#include "engine/core/Application.h"
#include "game/i18n/SystemLanguage.h"

// What the device says about its language, from the engine's application facts (the locale
// the environment gave at start, or SDL's preferred locale in the window, or a test's own).
class DeviceLocale {
public:
    // The system language; Unknown for a language outside the device's list (Hindi among them).
    static SystemLanguage systemLanguage();
    // The locale's two-letter language code ("hi").
    static std::string languageCode();
    // Puts SDL's first preferred locale into the application facts, when SDL reports one.
    static void ReadPreferredLocale(qv::ApplicationState& application);
};

/*
 * On a mobile platform the object's active state is set from the TV check; elsewhere it stays
 * untouched.
 */
#include "game/scenes/DisableOnDevice.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/platform/AndroidTvChecker.h"

void DisableOnDevice::Start() {
    if (qv::Application::isMobilePlatform()) gameObject().SetActive(AndroidTvChecker::IsAndroidOrFireTv());
}

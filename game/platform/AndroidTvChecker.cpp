/*
 * Answers from a cached value when there is one; otherwise it asks the bridge for up to two
 * features and caches the outcome. Failures are cached as false too, so a failed query is not
 * repeated until Reset.
 */
#include "game/platform/AndroidTvChecker.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/platform/AndroidSystemBridge.h"

std::optional<bool> AndroidTvChecker::isTv;
std::shared_ptr<AndroidSystemBridge> AndroidTvChecker::bridge;

bool AndroidTvChecker::IsAndroidOrFireTv() {
    if (isTv) return *isTv;
    // Only Android has TV boxes; elsewhere there is nothing to ask and nothing to report.
    if (qv::Application::platform() != qv::RuntimePlatform::Android) {
        isTv = false;
        return false;
    }
    // Logged as it stands when there is no bridge; a failing query can put its own reason here.
    std::string error = "no Android system bridge";
    bool has = false;
    if (bridge && bridge->HasSystemFeature("android.software.leanback", has, error)) {
        // The second feature is asked for only when the first query worked and said no.
        if (!has && !bridge->HasSystemFeature("android.hardware.type.television", has, error)) {
            qv::Log::Error("Couldn't Retrieve IsAndroidOrFireTv " + error);
            has = false;
        }
        isTv = has;
        return has;
    }
    qv::Log::Error("Couldn't Retrieve IsAndroidOrFireTv " + error);
    isTv = false;
    return false;
}

void AndroidTvChecker::Reset() {
    isTv.reset();
    bridge.reset();
}

#pragma once

#include <memory>
#include <optional>
#include <string>

class AndroidSystemBridge;

// Whether the game runs on an Android TV or Fire TV box. Asked once and kept for the run: the
// Android system bridge is asked for the "android.software.leanback" feature, then for
// "android.hardware.type.television". Desktop computers have no such bridge and are never TV
// boxes. Tests set `isTv` (or a bridge) directly and call Reset afterwards.
class AndroidTvChecker {
public:
    static std::optional<bool> isTv;
    // The platform's bridge; none on the desktop.
    static std::shared_ptr<AndroidSystemBridge> bridge;

    static bool IsAndroidOrFireTv();
    static void Reset();
};

#pragma once

#include <string>

// The platform's window into the Android system: the current activity's package manager.
class AndroidSystemBridge {
public:
    virtual ~AndroidSystemBridge() = default;
    // Whether the package manager reports the system feature. False with `error` when the
    // activity, its context or its package manager cannot be reached.
    virtual bool HasSystemFeature(const std::string& feature, bool& has, std::string& error) = 0;
};

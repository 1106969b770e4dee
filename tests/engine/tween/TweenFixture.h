#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace qv::testing {

// A fresh engine per test, its log captured, driven one chosen frame length at a time.
class TweenFixture : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    HeadlessRunner runner{engine};
    CaptureSink* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));

    TweenManager& tweens() { return TweenManager::Current(); }
    void Step(float seconds) { runner.StepFrame(seconds); }
    // Several frames of `seconds` each.
    void Steps(int count, float seconds) {
        for (int i = 0; i < count; ++i) runner.StepFrame(seconds);
    }
    bool Warned(std::string_view text) const {
        for (const auto& line : log->lines)
            if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// A float the tests move through a getter and setter.
struct Value {
    float x = 0;
    std::function<float()> get() {
        return [this] { return x; };
    }
    std::function<void(float)> set() {
        return [this](float v) { x = v; };
    }
};

} // namespace qv::testing

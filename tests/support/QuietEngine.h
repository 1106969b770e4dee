#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// An engine for tests: nothing on standard error, nothing read from the environment.
namespace qv::test {

inline std::unique_ptr<Engine> MakeQuietEngine() {
    EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    return std::make_unique<Engine>(options);
}

// Keeps every log line of `engine` for the test to read.
inline CaptureSink* CaptureLog(Engine& engine) {
    return static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
}

} // namespace qv::test

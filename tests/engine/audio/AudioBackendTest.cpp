#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

using namespace qv;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(AudioBackendTest, DeviceOpensThroughSdl) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    Engine engine{EngineOptions{.logToStderr = false}};
    AudioSystem& audio = engine.System<AudioSystem>();
    EXPECT_STREQ(audio.backendName(), "sdl");
    EXPECT_FALSE(audio.isSilent());
    int rate = audio.mixer().sampleRate();
    EXPECT_TRUE(rate == 44100 || rate == 48000) << rate;
}

TEST(AudioBackendTest, NoDeviceFallsBackToSilentWithOneLogLine) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine engine{EngineOptions{.logToStderr = false}};
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    AudioSystem& audio = engine.System<AudioSystem>();
    EXPECT_STREQ(audio.backendName(), "silent");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].text.find("no sound device"), std::string::npos);
}

TEST(AudioBackendTest, SilentOutputNeverOpensADevice) {
    Engine engine{EngineOptions{.logToStderr = false}};
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    EXPECT_TRUE(engine.System<AudioSystem>(AudioOutput::Silent).isSilent());
    EXPECT_TRUE(log->lines.empty());
}

} // namespace

/*
 * Checks which backend the audio system ends up with when a device opens, when none can be opened,
 * when opening is put off and when silence is requested. The SDL_AUDIODRIVER variable steers SDL,
 * so the results do not depend on the machine's sound hardware. It must be set before the audio
 * system opens its device, which is why it comes before the engine in each test that uses it.
 */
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
        // The value is copied because setenv may invalidate the pointer from getenv. hadOld_ tells
        // a variable set to an empty string from one not set at all, so each is put back as it
        // was.
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(AudioBackendTest, DeviceOpensThroughSdl) {
    // "dummy" is SDL's driver that needs no hardware. As the first local it is destroyed last,
    // after the engine.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    Engine engine{EngineOptions{.logToStderr = false}};
    AudioSystem& audio = engine.System<AudioSystem>();
    EXPECT_STREQ(audio.backendName(), "sdl");
    EXPECT_FALSE(audio.isSilent());
    EXPECT_EQ(audio.mixer().sampleRate(), 44100) << "SDL converts to the device's own rate";
}

TEST(AudioBackendTest, NoDeviceFallsBackToSilentWithOneLogLine) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine engine{EngineOptions{.logToStderr = false}};
    // Added before the audio system is first requested, so the line logged while opening is
    // caught.
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    AudioSystem& audio = engine.System<AudioSystem>();
    EXPECT_STREQ(audio.backendName(), "silent");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].text.find("no sound device"), std::string::npos);
}

// A start opens the device after its first frame: until then nothing is opened or logged, and
// the mixer's rate is the one the device then plays at.
TEST(AudioBackendTest, DeviceLaterOpensOnlyWhenAsked) {
    struct Case {
        const char* driver;
        const char* opened;
        size_t logLines;
    } cases[] = {{"dummy", "sdl", 0}, {"no-such-driver", "silent", 1}};
    // With "dummy" opening succeeds and logs nothing; the unknown driver falls back to silent with
    // one line. Before OpenDevice both rows look the same, and unopened does not count as silent.
    for (const Case& c : cases) {
        ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
        Engine engine{EngineOptions{.logToStderr = false}};
        auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
        AudioSystem& audio = engine.System<AudioSystem>(AudioOutput::DeviceLater);
        EXPECT_STREQ(audio.backendName(), "unopened") << c.driver;
        EXPECT_FALSE(audio.isSilent()) << c.driver;
        EXPECT_TRUE(log->lines.empty()) << c.driver;
        // Read before the device opens, to compare with the rate afterwards.
        const int rate = audio.mixer().sampleRate();
        audio.OpenDevice();
        EXPECT_STREQ(audio.backendName(), c.opened) << c.driver;
        EXPECT_EQ(audio.mixer().sampleRate(), rate) << c.driver;
        EXPECT_EQ(log->lines.size(), c.logLines) << c.driver;
        audio.OpenDevice(); // once open, asking again changes nothing
        EXPECT_STREQ(audio.backendName(), c.opened) << c.driver;
        EXPECT_EQ(log->lines.size(), c.logLines) << c.driver;
    }
}

TEST(AudioBackendTest, SilentOutputNeverOpensADevice) {
    Engine engine{EngineOptions{.logToStderr = false}};
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    EXPECT_TRUE(engine.System<AudioSystem>(AudioOutput::Silent).isSilent());
    // An empty log tells requested silence from the fallback, which logs a line.
    EXPECT_TRUE(log->lines.empty());
}

} // namespace

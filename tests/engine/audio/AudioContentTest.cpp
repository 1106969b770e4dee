/*
 * Checks how audio content gets from files on disk to a playing AudioSource. The first tests load
 * a folder with AudioContent, either the game's assets or a small broken one written to the temp
 * directory, and look at the recipes, tracks and errors that come back. The fixture tests then put
 * clips or renderers into the clip library of a silent AudioSystem, parse a JSON template against
 * the component registry and, where it is accepted, instantiate it. A clip name has to be known to
 * the library before a template using it is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

TEST(AudioContentTest, GameSoundsAndMusicAllLoad) {
    AudioContent content;
    EXPECT_TRUE(content.Load(QUORVANE_ASSETS));
    // The message is only evaluated when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(content.errors.empty()) << content.errors.front();
    std::vector<std::string> names;
    for (const SoundRecipe& sound : content.sounds) names.push_back(sound.name);
    // A clean load says nothing about a file that is simply absent, so these names are looked up
    // one by one.
    for (const char* needed : {"takeTower", "btnClick", "towerBuilt", "powerUp", "bubble", "winLvl", "destroy",
                               "deny", "btnChange", "cover", "kropka", "warpenter", "strawberry"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    EXPECT_FALSE(content.tracks.empty());
}

// Every effect must start and end in silence, so that it never clicks even outside our mixer.
TEST(AudioContentTest, GameSoundsStartAndEndInSilence) {
    AudioContent content;
    content.Load(QUORVANE_ASSETS);
    for (const SoundRecipe& sound : content.sounds) {
        std::vector<float> samples = SoundSynth::Render(sound);
        // Asserted, not expected: front() and back() on an empty vector are undefined.
        ASSERT_FALSE(samples.empty()) << sound.name;
        EXPECT_LT(std::abs(samples.front()), 0.01f) << sound.name;
        EXPECT_LT(std::abs(samples.back()), 0.01f) << sound.name;
    }
}

TEST(AudioContentTest, BrokenFilesAreNamedAndLeftOut) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "quorvane-audio-content-test";
    // An assertion below can leave the test before its own clean-up, so whatever an earlier run
    // left is cleared first. A stray file would change the counts.
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "music" / "voices");
    // Each ofstream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load reads it.
    std::ofstream(root / "sounds" / "good.json") << R"({"wave": "sine"})";
    std::ofstream(root / "sounds" / "bad.json") << R"({"wave": "sine", "volume": 9})";
    // The voices folder is left empty, so the name on the second line cannot be found. That is the
    // 2 in the expected message.
    std::ofstream(root / "music" / "song.track") << "tempo 90\ninstrument a nosuchvoice\n";
    AudioContent content;
    // One bad file makes Load return false, yet the good recipe is still kept, as checked below.
    EXPECT_FALSE(content.Load(root.string()));
    ASSERT_EQ(content.errors.size(), 2u);
    // Sound errors come before music errors, and 9 breaks the stated range of 0 to 2.
    EXPECT_EQ(content.errors[0], (root / "sounds" / "bad.json").string() + ": volume: must be a number from 0 to 2");
    EXPECT_EQ(content.errors[1], (root / "music" / "song.track").string() + ":2: no voice named 'nosuchvoice'");
    ASSERT_EQ(content.sounds.size(), 1u);
    // The JSON holds no name, so the recipe takes it from the file name without its extension.
    EXPECT_EQ(content.sounds[0].name, "good");
    fs::remove_all(root);
}

class AudioComponentsTest : public ::testing::Test {
protected:
    AudioComponentsTest() {
        // 4410 mono frames at 44100 Hz last 0.1 s.
        audio.clips().Add(std::make_shared<AudioClip>("chime", std::vector<float>(4410, 0.5f), 1, 44100));
        RegisterAudioComponents(registry, audio.clips());
    }
    bool Read(const char* text, ObjectTemplate& out, ContentError& error) {
        TemplateReader reader(registry, nullptr, "speaker.json");
        return reader.ReadTemplate(nlohmann::json::parse(text), "speaker", out, error);
    }

    // Members are built in this order, and the two references below point into the engine, so it
    // has to come first.
    Engine engine{EngineOptions{.logToStderr = false}};
    AudioSystem& audio = engine.System<AudioSystem>(AudioOutput::Silent);
    ComponentRegistry& registry = engine.System<ComponentRegistry>();
};

TEST_F(AudioComponentsTest, TemplatesHoldAudioSourcesWithAClipByName) {
    ObjectTemplate tpl;
    ContentError error;
    ASSERT_TRUE(Read(R"({"components": [{"type": "AudioSource", "fields": {
        "clip": "chime", "volume": 0.5, "pitch": 1.5, "mute": true, "loop": true, "playOnAwake": true}}]})",
                     tpl, error));
    GameObject* object = Object::Instantiate(tpl);
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip()->name(), "chime");
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->mute());
    EXPECT_TRUE(source->loop());
    // Play on awake has started the source during instantiation; being muted does not make it
    // count as stopped.
    EXPECT_TRUE(source->isPlaying());
}

// A content source renders its clip when it first plays, not when the object is built: a scene
// full of sources that never sound costs no synthesis.
TEST_F(AudioComponentsTest, ContentClipsRenderWhenFirstPlayed) {
    int renders = 0;
    audio.clips().AddRenderer("bell", [&renders] {
        ++renders;
        return std::make_shared<AudioClip>("bell", std::vector<float>(4410, 0.25f), 1, 44100);
    });
    ObjectTemplate tpl;
    ContentError error;
    // Reading succeeds with only a renderer registered: the name is enough, and no samples are
    // needed yet.
    ASSERT_TRUE(Read(R"({"components": [{"type": "AudioSource", "fields": {"clip": "bell"}}]})", tpl, error));
    auto* first = Object::Instantiate(tpl)->GetComponent<AudioSource>();
    auto* second = Object::Instantiate(tpl)->GetComponent<AudioSource>();
    EXPECT_EQ(renders, 0);
    first->Play();
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(first->isPlaying());
    // Asking for the clip is the other way to reach the renderer. The second source gets the clip
    // already made for the first, so the count stays at 1.
    ASSERT_NE(second->clip(), nullptr);
    EXPECT_EQ(second->clip()->name(), "bell");
    EXPECT_EQ(renders, 1) << "the library keeps what it rendered";

    // A clip set directly replaces the one named.
    auto* third = Object::Instantiate(tpl)->GetComponent<AudioSource>();
    third->SetClip(audio.clips().Get("chime"));
    EXPECT_EQ(third->clip()->name(), "chime");
}

TEST_F(AudioComponentsTest, UnknownClipIsALoadError) {
    ObjectTemplate tpl;
    ContentError error;
    // The name is checked while the template is read, so the mistake shows before any object
    // exists.
    EXPECT_FALSE(Read(R"({"components": [{"type": "AudioSource", "fields": {"clip": "gong"}}]})", tpl, error));
    EXPECT_NE(error.Text().find("there is no sound named 'gong'"), std::string::npos) << error.Text();
}

} // namespace

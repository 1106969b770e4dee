/*
 * Checks the volume preferences and the explicit save against the settings kept in the test's
 * temporary folder. Values are read back through Prefs and, to prove they reached the disk,
 * through a second settings object opened over the same folder.
 */
#include <cmath>

#include "engine/storage/Settings.h"
#include "game/progress/Prefs.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

TEST_F(ProgressTest, VolumesDefaultToFullAndAreStoredUnderTheirKeys) {
    EXPECT_EQ(Prefs::GetMasterVolume(), 1.0f);
    EXPECT_EQ(Prefs::GetMasterVolumeMusic(), 1.0f);
    Prefs::SetMasterVolume(0.25f);
    Prefs::SetMasterVolumeMusic(0.0f);
    EXPECT_EQ(Prefs::GetMasterVolume(), 0.25f);
    EXPECT_EQ(Prefs::GetMasterVolumeMusic(), 0.0f);

    // Getting flushes: a fresh settings store over the same folder sees the values.
    qv::Settings fresh{qv::PersistentFolder(folder)};
    // The fallback of -1 is no legal volume, so a key that was never written cannot pass for a
    // stored value.
    EXPECT_EQ(fresh.GetFloat("master-volume", -1), 0.25f);
    EXPECT_EQ(fresh.GetFloat("master-volume-music", -1), 0.0f);
}

// Both volumes start at 0.5, so a refused value that was stored or clamped would show. NaN needs
// its own case because it compares false with both 0 and 1.
TEST_F(ProgressTest, OutOfRangeVolumesAreRefused) {
    struct Case {
        void (*set)(float);
        float (*get)();
        const char* message;
        float value;
        const char* shown;
    };
    const char* sound = "Master volume out of range [0,1], was ";
    const char* music = "Master volume music out of range [0,1], was ";
    const Case cases[] = {
        {Prefs::SetMasterVolume, Prefs::GetMasterVolume, sound, 1.5f, "1.5"},
        {Prefs::SetMasterVolume, Prefs::GetMasterVolume, sound, -0.1f, "-0.1"},
        {Prefs::SetMasterVolume, Prefs::GetMasterVolume, sound, std::nanf(""), "nan"},
        {Prefs::SetMasterVolumeMusic, Prefs::GetMasterVolumeMusic, music, 2.0f, "2"},
    };
    Prefs::SetMasterVolume(0.5f);
    Prefs::SetMasterVolumeMusic(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        log->Clear();
        c.set(c.value);
        // Compares the whole log, so exactly one message may appear for each refused value.
        EXPECT_EQ(log->Texts(), std::vector<std::string>{std::string(c.message) + c.shown});
        EXPECT_EQ(c.get(), 0.5f) << "nothing stored";
    }
}

TEST_F(ProgressTest, SaveFlushesTheStoredSettings) {
    // Written straight to the settings, past the Prefs setters, so that Save is what has to flush
    // it.
    qv::Settings::Current().SetInt(Prefs::RATE_SHOWN_KEY, 1);
    Prefs::Save();
    qv::Settings fresh{qv::PersistentFolder(folder)};
    EXPECT_EQ(fresh.GetInt("rateShown", -1), 1);
}

} // namespace

#pragma once

// The stored settings that live beside the progress store, through the engine's settings.
class Prefs {
public:
    static constexpr const char* MASTER_VOLUME_KEY = "master-volume";
    static constexpr const char* MASTER_VOLUME_MUSIC_KEY = "master-volume-music";
    // 1 once the rating prompt has been shown; the prompt and ResetProgress use it directly.
    static constexpr const char* RATE_SHOWN_KEY = "rateShown";
    // 1 when the player asked for softer flashes and screen shakes (the options' switch).
    static constexpr const char* REDUCED_FLASHING_KEY = "reduced-flashing";

    // Stores the volume when it lies in [0, 1]; anything else is refused and logged.
    static void SetMasterVolume(float volume);
    // Flushes the stored settings first, then reads the value (1 when never stored).
    static float GetMasterVolume();
    static void SetMasterVolumeMusic(float volume);
    static float GetMasterVolumeMusic();
    static void SetReducedFlashing(bool reduced);
    // Off when never stored.
    static bool GetReducedFlashing();
    // Flushes the stored settings to storage.
    static void Save();
};

/*
 * Puts the volume and flashing settings through to the engine's settings store. Setting a volume
 * does not call Save, while reading one or changing reduced flashing does.
 */
#include "game/progress/Prefs.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

// Stream formatting drops trailing zeros: 1.5 is logged as 1.5, where std::to_string would give
// 1.500000.
std::string Shown(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void SetVolume(const char* key, float volume, const char* refusal) {
    // The negated form also refuses NaN, for which both comparisons are false; 0 and 1 themselves
    // are accepted.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        qv::Log::Error(refusal + Shown(volume));
        return;
    }
    qv::Settings::Current().SetFloat(key, volume);
}

float GetVolume(const char* key) {
    qv::Settings& settings = qv::Settings::Current();
    settings.Save();
    return settings.GetFloat(key, 1.0f);
}

} // namespace

void Prefs::SetMasterVolume(float volume) {
    SetVolume(MASTER_VOLUME_KEY, volume, "Master volume out of range [0,1], was ");
}

float Prefs::GetMasterVolume() { return GetVolume(MASTER_VOLUME_KEY); }

void Prefs::SetMasterVolumeMusic(float volume) {
    SetVolume(MASTER_VOLUME_MUSIC_KEY, volume, "Master volume music out of range [0,1], was ");
}

float Prefs::GetMasterVolumeMusic() { return GetVolume(MASTER_VOLUME_MUSIC_KEY); }

void Prefs::SetReducedFlashing(bool reduced) {
    qv::Settings& settings = qv::Settings::Current();
    settings.SetInt(REDUCED_FLASHING_KEY, reduced ? 1 : 0);
    settings.Save();
}

bool Prefs::GetReducedFlashing() { return qv::Settings::Current().GetInt(REDUCED_FLASHING_KEY, 0) != 0; }

void Prefs::Save() { qv::Settings::Current().Save(); }

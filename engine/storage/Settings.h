#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/SettingsFile.h"

namespace qv {

// Small values the game keeps between runs (volume, language, last level), by key. They live
// in memory, are loaded from "settings.json" in the persistent folder at first use and are
// written back, atomically, by Save. A value is read with the type it was stored with: asking
// GetInt for a key that holds a float gives the fallback.
//
// The game reaches it as Engine::Current().System<Settings>() (or Settings::Current()).
// A broken settings file is logged, renamed to "settings.json.broken" and the defaults are used.
class Settings : public EngineSystem {
public:
    static constexpr const char* kFileName = "settings.json";

    // Uses the application's persistent folder as it is at first use.
    Settings() = default;
    explicit Settings(PersistentFolder folder) : folder_(std::move(folder)) {}

    static Settings& Current();

    void OnFrame(FramePhase, const TimeState&) override {}

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    void SetInt(std::string_view key, int value);
    // Infinity and NaN cannot be stored; they are refused with a warning.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values when they changed since the last load or save. False, with a logged
    // error and the reason in `error`, when the file couldn't be written.
    bool Save(std::string* error = nullptr);

private:
    void EnsureLoaded() const;
    void Load() const;
    PersistentFolder& folder() const;
    std::string FilePath() const;
    void Store(std::string_view key, SettingValue value);
    template <class T>
    T Get(std::string_view key, T fallback) const;

    mutable std::optional<PersistentFolder> folder_;
    mutable SettingValues values_;
    mutable bool loaded_ = false;
    bool dirty_ = false;
};

} // namespace qv

/*
 * Keeps typed values by key in memory, in front of one JSON file. Getters and edits go through
 * EnsureLoaded, which reads the file once; edits that change something set dirty_, and Save writes
 * the whole map back only while that flag is set. Const reads can therefore fill the mutable
 * members on their first call. SettingsFile turns the map into text and back, and PersistentFolder
 * does the disk work.
 */
#include "engine/storage/Settings.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

Settings& Settings::Current() { return Engine::Current().System<Settings>(); }

PersistentFolder& Settings::folder() const {
    // Made on the first call unless the constructor was given a folder.
    if (!folder_) folder_.emplace();
    return *folder_;
}

std::string Settings::FilePath() const {
    std::string path, error;
    // Serves the log messages: the bare file name stands in when no full path can be had.
    return folder().PathOf(kFileName, path, error) ? path : std::string(kFileName);
}

void Settings::EnsureLoaded() const {
    if (loaded_) return;
    // Set before Load runs, so a file that fails to load is tried once and not again at each read.
    loaded_ = true;
    Load();
}

void Settings::Load() const {
    int removed = 0;
    std::string text, error;
    if (!folder().RemoveLeftoverTemporaries(kFileName, removed, error))
        Log::Warning("Temporary files of an interrupted settings save couldn't be removed: " + error);
    // No file is the normal first run: values_ stays empty and callers get their fallbacks.
    if (!folder().Exists(kFileName)) return;
    // A file that can't be read whole (too large, no permission) is kept aside like a broken
    // one, so the next save does not write over it.
    if (folder().ReadText(kFileName, text, error, SettingsFile::kMaxBytes) &&
        SettingsFile::Decode(text, values_, error))
        return;
    std::string aside, moveError;
    if (folder().MoveAside(kFileName, aside, moveError))
        Log::Error("Settings file '" + FilePath() + "' is broken: " + error + "; it was moved to '" +
                   aside + "' and the defaults are used");
    else
        Log::Error("Settings file '" + FilePath() + "' is broken: " + error +
                   "; it couldn't be moved aside (" + moveError + "); the defaults are used");
}

template <class T>
T Settings::Get(std::string_view key, T fallback) const {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // No conversion between types: an int 3 asked for as a float gives null here, so the fallback
    // and not 3.0.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

int Settings::GetInt(std::string_view key, int fallback) const { return Get<int>(key, fallback); }

float Settings::GetFloat(std::string_view key, float fallback) const {
    return Get<float>(key, fallback);
}

std::string Settings::GetString(std::string_view key, std::string fallback) const {
    return Get<std::string>(key, std::move(fallback));
}

void Settings::Store(std::string_view key, SettingValue value) {
    EnsureLoaded();
    auto it = values_.find(key);
    // Variants are equal only when they hold the same type, so float 1.0 over int 1 is a change,
    // while storing int 1 again spares a write.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void Settings::SetInt(std::string_view key, int value) { Store(key, value); }

void Settings::SetFloat(std::string_view key, float value) {
    // JSON has no form for these; the library would write null, which DecodeFloat refuses, and
    // with it the whole file at the next load.
    if (!std::isfinite(value)) {
        Log::Warning("Setting '" + std::string(key) + "' not stored: " + std::to_string(value) +
                     " is not a finite number");
        return;
    }
    Store(key, value);
}

void Settings::SetString(std::string_view key, std::string value) { Store(key, std::move(value)); }

bool Settings::HasKey(std::string_view key) const {
    EnsureLoaded();
    return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Settings::DeleteAll() {
    EnsureLoaded();
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Settings::Save(std::string* error) {
    // dirty_ is set only by methods that load first, so nothing is written before Load has run.
    if (!dirty_) return true;
    std::string reason;
    if (!folder().WriteText(kFileName, SettingsFile::Encode(values_), reason)) {
        Log::Error("Settings couldn't be saved: " + reason);
        if (error) *error = reason;
        return false;
    }
    // Cleared only after a successful write, so a later Save tries again after a failure.
    dirty_ = false;
    return true;
}

} // namespace qv

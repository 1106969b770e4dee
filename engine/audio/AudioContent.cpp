/*
 * Reads an assets folder into recipes, voices and tracks. A file ends as either one entry in its
 * vector or one line in errors, and each load method judges success by whether errors grew during
 * its call. Voices are read before tracks, since a track looks its voices up by name. Both halves
 * append to the same errors vector, so running them at once takes a separate AudioContent for
 * each.
 */
#include "engine/audio/AudioContent.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/MusicReader.h"
#include "engine/audio/SoundRecipeReader.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Files of a folder with one extension, in name order so loading is the same everywhere.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    // With the error code a missing folder gives an empty list instead of an exception, so assets
    // without music still load.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void LoadRecipes(const fs::path& folder, std::vector<SoundRecipe>& out, std::vector<std::string>& errors) {
    for (const fs::path& file : FilesIn(folder, ".json")) {
        std::string error;
        if (auto recipe = SoundRecipeReader::ReadFile(file.string(), file.stem().string(), error))
            out.push_back(std::move(*recipe));
        else
            errors.push_back(error);
    }
}

} // namespace

bool AudioContent::Load(const std::string& assetsRoot) {
    // Stored first so that both halves run; as a single && of the two calls, a bad sound would
    // keep the music from loading.
    const bool soundsRead = LoadSounds(assetsRoot);
    return LoadMusic(assetsRoot) && soundsRead;
}

bool AudioContent::LoadSounds(const std::string& assetsRoot) {
    const size_t before = errors.size();
    LoadRecipes(fs::path(assetsRoot) / "sounds", sounds, errors);
    return errors.size() == before;
}

bool AudioContent::LoadMusic(const std::string& assetsRoot) {
    const size_t before = errors.size();
    fs::path root(assetsRoot);
    LoadRecipes(root / "music" / "voices", voices, errors);
    // The pointer goes into voices, so it holds only while that vector does not change, as during
    // the track loop.
    auto findVoice = [this](const std::string& name) -> const SoundRecipe* {
        auto it = std::find_if(voices.begin(), voices.end(), [&](const SoundRecipe& v) { return v.name == name; });
        return it == voices.end() ? nullptr : &*it;
    };
    for (const fs::path& file : FilesIn(root / "music", ".track")) {
        std::string error;
        if (auto track = MusicReader::ReadFile(file.string(), file.stem().string(), findVoice, error))
            tracks.push_back(std::move(*track));
        else
            errors.push_back(error);
    }
    return errors.size() == before;
}

} // namespace qv

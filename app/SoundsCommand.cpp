/*
 * Renders the game's sound effects and music to WAV files without opening a sound device. The
 * arguments give an output and a content folder, the content is loaded whole, each recipe and
 * track renders in a task of its own, and the finished clips are written one after another on the
 * calling thread. Content that does not load ends the command before anything is written, while a
 * clip that cannot be written only turns the exit status to 2.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "app/AssetsFolder.h"
#include "app/Commands.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/MusicRenderer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavWriter.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: quorvane sounds --out DIR [--assets DIR]\n"
    "\n"
    "Renders every sound effect (assets/sounds/*.json) and music track (assets/music/*.track)\n"
    "and writes each as a 16-bit WAV file: DIR/sounds/NAME.wav and DIR/music/NAME.wav.\n"
    "Prints each file with its length and peak level.\n"
    "\n"
    "options:\n"
    "  --out DIR     folder to write to (made if missing)\n"
    "  --assets DIR  content folder to read (default: the game's assets)\n"
    "  --help        this text\n"
    "\n"
    "exit status: 0 written, 2 bad arguments or broken content\n";

struct SoundsOptions {
    fs::path out;
    fs::path assets = AssetsFolder::Default();
    bool help = false;
};

// Reads the arguments left to right and reports the first one it cannot use. --help does not end
// the loop, so a bad argument after it still fails, but it lifts the need for --out.
bool ParseOptions(const Args& args, SoundsOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if ((arg == "--out" || arg == "--assets") && i + 1 < args.size()) {
            (arg == "--out" ? options.out : options.assets) = args[++i];
        } else {
            std::fprintf(stderr, "quorvane sounds: unexpected argument '%s'\n", arg.c_str());
            return false;
        }
    }
    if (!options.help && options.out.empty()) {
        std::fputs("quorvane sounds: --out DIR is required\n", stderr);
        return false;
    }
    return true;
}

// Largest distance from zero on either side: samples 0.5 and -0.8 give 0.8. A clip without samples
// gives 0.
float Peak(const qv::AudioClip& clip) {
    float peak = 0;
    for (float sample : clip.samples()) peak = std::max(peak, std::abs(sample));
    return peak;
}

bool WriteClip(const qv::AudioClip& clip, const fs::path& folder) {
    // Taking an error_code keeps create_directories from throwing on a file system error; the
    // write below then decides between success and failure.
    std::error_code made;
    fs::create_directories(folder, made);
    fs::path file = folder / (clip.name() + ".wav");
    std::string error;
    if (!qv::WavWriter::Write(file.string(), clip, error)) {
        std::fprintf(stderr, "quorvane sounds: %s\n", error.c_str());
        return false;
    }
    std::printf("%-40s %7.3f s  peak %.2f\n", file.string().c_str(), clip.length(), Peak(clip));
    return true;
}

} // namespace

int RunSounds(const Args& args) {
    SoundsOptions options;
    if (!ParseOptions(args, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    qv::AudioContent content;
    if (!content.Load(options.assets.string())) {
        for (const std::string& error : content.errors) std::fprintf(stderr, "quorvane sounds: %s\n", error.c_str());
        return 2;
    }
    // Every clip renders on its own thread (rendering reads only its own recipe or track);
    // they are written in order once all are ready.
    std::vector<std::future<qv::ClipPtr>> sounds, music;
    // The tasks hold references into content, so its lists must not change while they run. The
    // futures are declared after content and are therefore destroyed first, and a future from
    // std::async waits for its task.
    for (const qv::SoundRecipe& recipe : content.sounds)
        sounds.push_back(std::async(std::launch::async, [&recipe] { return qv::SoundSynth::RenderClip(recipe); }));
    for (const qv::MusicTrack& track : content.tracks)
        music.push_back(std::async(std::launch::async, [&track] { return qv::MusicRenderer::RenderClip(track); }));
    bool written = true;
    // WriteClip stands left of && so that it runs even after an earlier failure; the other way
    // round, one failed file would skip the rest. get() waits for the clip and rethrows what its
    // task threw.
    for (auto& clip : sounds) written = WriteClip(*clip.get(), options.out / "sounds") && written;
    for (auto& clip : music) written = WriteClip(*clip.get(), options.out / "music") && written;
    return written ? 0 : 2;
}

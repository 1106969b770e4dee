/*
 * Runs the sounds command once into a scratch folder, parses the WAV files it wrote and checks
 * them as numbers. ReadFolder turns a folder into a map of decoded clips by name; Peak, Loudness
 * and AverageLevel reduce a clip to one figure; the two Expect helpers compare those figures with
 * fixed limits, and for effects also with the median of the group. Samples are floats with the
 * channels interleaved throughout, so the level figures cover both sides of a stereo clip
 * together.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/SimRun.h"

// Every sound and track the game plays, written by `quorvane sounds --out` and measured the way
// a listener would judge them: long enough, never clipping, never silent, and effects at levels
// close enough to each other that none startles.

namespace {

namespace fs = std::filesystem;

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved, -1..1
    // Dividing by channels first counts frames: 88200 stereo samples at 44100 Hz are 44100 frames,
    // so 1 second. A clip that has no channel count yet gives 0 instead of dividing by zero.
    double Seconds() const { return channels ? double(samples.size()) / channels / sampleRate : 0; }
};

// WAV numbers are little-endian: the bytes 44 AC 00 00 read as 0xAC44, which is 44100. The top
// byte is widened to unsigned before the shift, because a value of 128 or more would otherwise run
// into the sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// A 16-bit PCM WAV file: the fmt and data chunks.
bool ReadWav(const fs::path& file, Wav& wav) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The header is 12 bytes: the RIFF tag, a size that is not looked at here, and the WAVE tag. A
    // file that cannot be opened yields no bytes and is refused here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = Le32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        // A chunk that claims more bytes than the file has left is refused before its body is read
        // as samples.
        if (at + 8 + size > bytes.size()) return false;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            if (Le16(body) != 1 || Le16(body + 14) != 16) return false;
            wav.channels = Le16(body + 2);
            wav.sampleRate = static_cast<int>(Le32(body + 4));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. The bound i +
            // 1 < size drops a lone last byte that cannot form a sample.
            for (uint32_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(Le16(body + i)) / 32768.0f);
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a chunk of size 5
        // advances by 8 + 5 + 1 = 14. Without the pad the next tag would be read one byte early.
        at += 8 + size + (size & 1);
    }
    // Both chunks must have been found, in either order; the measurements below divide by the
    // rate, the channels or the sample count.
    return wav.channels > 0 && wav.sampleRate > 0 && !wav.samples.empty();
}

float Peak(const Wav& wav) {
    float peak = 0;
    for (float s : wav.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// How loud the sound is where it is loudest: the highest RMS over 50 ms windows.
float Loudness(const Wav& wav) {
    const size_t window = static_cast<size_t>(wav.sampleRate / 20) * wav.channels;
    float loudest = 0;
    // Windows overlap by half, so a short burst that straddles one window's edge falls more fully
    // inside the next. At 44100 Hz stereo a window is 4410 samples and the step 2205.
    for (size_t start = 0; start < wav.samples.size(); start += window / 2) {
        size_t end = std::min(wav.samples.size(), start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += double(wav.samples[i]) * wav.samples[i];
        // The sum is divided by the full window length even for a shorter last window, so a few
        // loud samples at the very end do not count as a loud passage.
        loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / double(window))));
    }
    return loudest;
}

// The RMS over the whole clip: a track's average level.
float AverageLevel(const Wav& wav) {
    double sum = 0;
    for (float s : wav.samples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / double(wav.samples.size())));
}

int RunSounds(const fs::path& out, std::string& log) {
    return simrun::RunShell(simrun::Quote(QUORVANE_BINARY) + " sounds --out " + simrun::Quote(out.string()) + " 2>&1",
                            log);
}

std::map<std::string, Wav> ReadFolder(const fs::path& folder) {
    std::map<std::string, Wav> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The key is the file name without its extension, so bomb.wav is found as "bomb". A file
        // that fails to parse fails the test but still enters the map.
        Wav wav;
        EXPECT_TRUE(ReadWav(entry.path(), wav)) << entry.path();
        files[entry.path().stem().string()] = std::move(wav);
    }
    return files;
}

// The effects the audio player has a source for, each with its own recipe.
const char* const kEffects[] = {
    "kropka",    "winLvl",   "startLvl",  "finalWin",      "btnClick",    "btnChange",       "towerChange",
    "destroy",   "towerBuilt", "takeTower", "deny",        "bubble",      "powerUp",         "waterUp",
    "spikes",    "cover",    "wind",      "rocket",        "shift",       "strawberry",      "wormmove",
    "bomb",      "warpopen", "warpenter", "warphitground", "movepyramid", "movepyramidDone", "pickup",
    "doneHouse"};

void ExpectEffectsShortCleanAndLevelMatched(const std::map<std::string, Wav>& sounds) {
    std::vector<float> loudness;
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        auto found = sounds.find(name);
        // A missing effect leaves this helper at once, so the comparison with the median runs only
        // on a complete set.
        ASSERT_NE(found, sounds.end()) << "no recipe written";
        const Wav& wav = found->second;
        EXPECT_GT(wav.Seconds(), 0.05);
        EXPECT_LE(wav.Seconds(), 3.5) << "an effect stays short";
        EXPECT_LT(Peak(wav), 0.95f) << "clips";
        EXPECT_GT(Loudness(wav), 0.02f) << "too quiet to hear";
        loudness.push_back(Loudness(wav));
    }
    std::sort(loudness.begin(), loudness.end());
    // The median of the 29 effects is element 14 after sorting. Unlike a mean, it hardly moves
    // when one effect is far too loud; with a median of 0.10 the others must lie between 0.02 and
    // 0.25.
    const float median = loudness[loudness.size() / 2];
    for (const char* name : kEffects) {
        auto found = sounds.find(name);
        if (found == sounds.end()) continue;
        float level = Loudness(found->second);
        EXPECT_LT(level, 2.5f * median) << name << " startles beside the others";
        EXPECT_GT(level, median / 5) << name << " is lost beside the others";
    }
}

void ExpectTracksLongEnoughAndNeitherClippingNorFaint(const std::map<std::string, Wav>& music) {
    struct Case {
        const char* name;
        double minSeconds;
    };
    const Case cases[] = {{"firstLight", 60}, {"meadowPath", 60}, {"riverStones", 60},
                          {"lanternEvening", 60}, {"warpDream", 20}, {"endingTheme", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = music.find(c.name);
        ASSERT_NE(found, music.end()) << "no track written";
        const Wav& wav = found->second;
        EXPECT_EQ(wav.channels, 2);
        EXPECT_GE(wav.Seconds(), c.minSeconds);
        EXPECT_LT(Peak(wav), 0.98f) << "clips";
        EXPECT_GT(AverageLevel(wav), 0.03f) << "too quiet to carry";
        EXPECT_LT(AverageLevel(wav), 0.3f) << "too loud under the effects";
    }
}

// One run of the command writes everything; rendering the music is the slow part, so both
// checks read the same files.
TEST(SoundsCommandTest, EverySoundAndTrackWrittenIsLongEnoughCleanAndLevelMatched) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // clearing it first keeps old files from being measured as new ones.
    const fs::path out = fs::temp_directory_path() / ("quorvane-sounds-" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::string log;
    ASSERT_EQ(RunSounds(out, log), 0) << log;
    {
        // A failed ASSERT inside a helper leaves just that helper, so the tracks are still checked
        // when an effect is missing.
        SCOPED_TRACE("effects");
        ExpectEffectsShortCleanAndLevelMatched(ReadFolder(out / "sounds"));
    }
    {
        SCOPED_TRACE("tracks");
        ExpectTracksLongEnoughAndNeitherClippingNorFaint(ReadFolder(out / "music"));
    }
    fs::remove_all(out);
}

} // namespace

/*
 * Builds the complete WAV image in memory, a 44-byte header followed by the samples, then writes
 * it out in one call. The Put helpers append the low byte first whatever the machine's own byte
 * order, so the order of calls in Encode is the file's layout.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace qv {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Clamping first keeps an over-loud sample from wrapping round when narrowed. 1.0 gives 32767 and
// -1.0 gives -32767, so -32768 is not produced.
int16_t ToPcm16(float sample) {
    float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(scaled));
}

} // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    constexpr uint32_t kBytesPerSample = 2;
    auto channels = static_cast<uint32_t>(clip.channels());
    auto rate = static_cast<uint32_t>(clip.sampleRate());
    auto dataBytes = static_cast<uint32_t>(clip.samples().size() * kBytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * kBytesPerSample);
    Put16(out, channels * kBytesPerSample);
    Put16(out, 8 * kBytesPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float sample : clip.samples()) Put16(out, static_cast<uint16_t>(ToPcm16(sample)));
    return out;
}

bool WavWriter::Write(const std::string& path, const AudioClip& clip, std::string& error) {
    std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the one test below covers opening, writing and
    // flushing.
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace qv

/*
 * Checks the bytes WavWriter makes of a clip: the 44-byte header, the 16-bit samples after it, and
 * the file on disk. Read16, Read32 and Tag take values back out of the encoded bytes, so the
 * header is checked by its layout and not by a second encoder. The file test then only has to
 * compare what was written with Encode's result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/WavWriter.h"

using namespace qv;

namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    // WAV numbers have their low byte first. The top byte is cast before the shift because as an
    // int a value of 128 or more would land in the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::string Tag(const std::vector<uint8_t>& bytes, size_t at) {
    return std::string(reinterpret_cast<const char*>(&bytes[at]), 4);
}

TEST(WavWriterTest, HeaderDescribesSixteenBitPcm) {
    struct Case {
        int channels;
        int rate;
        size_t frames;
    };
    for (const Case& c : {Case{1, 44100, 5}, Case{2, 48000, 3}}) {
        AudioClip clip("x", std::vector<float>(c.frames * c.channels, 0.0f), c.channels, c.rate);
        std::vector<uint8_t> bytes = WavWriter::Encode(clip);
        // Two bytes a sample: 3 stereo frames give 12 bytes of data, a file of 56 and a RIFF size
        // of 48, which leaves out the first 8 bytes.
        uint32_t data = static_cast<uint32_t>(c.frames * c.channels * 2);
        ASSERT_EQ(bytes.size(), 44 + data);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        EXPECT_EQ(Read32(bytes, 4), 36 + data);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");
        EXPECT_EQ(Tag(bytes, 12), "fmt ");
        EXPECT_EQ(Read32(bytes, 16), 16u);
        EXPECT_EQ(Read16(bytes, 20), 1);
        EXPECT_EQ(Read16(bytes, 22), c.channels);
        EXPECT_EQ(Read32(bytes, 24), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(Read32(bytes, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(Read16(bytes, 32), c.channels * 2);
        EXPECT_EQ(Read16(bytes, 34), 16);
        EXPECT_EQ(Tag(bytes, 36), "data");
        EXPECT_EQ(Read32(bytes, 40), data);
    }
}

TEST(WavWriterTest, SamplesAreScaledRoundedAndClipped) {
    AudioClip clip("x", std::vector<float>{0.0f, 0.5f, -1.0f, 1.0f, 2.0f, -3.0f}, 1, 44100);
    std::vector<uint8_t> bytes = WavWriter::Encode(clip);
    auto sample = [&](size_t i) { return static_cast<int16_t>(Read16(bytes, 44 + 2 * i)); };
    EXPECT_EQ(sample(0), 0);
    // 0.5 * 32767 is 16383.5, so cutting off the fraction instead of rounding would give 16383.
    EXPECT_EQ(sample(1), 16384);
    // The scale is the same both ways, so -32768 does not occur even for clipped input.
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767);
    EXPECT_EQ(sample(4), 32767);
    EXPECT_EQ(sample(5), -32767);
}

TEST(WavWriterTest, WritesTheFileOrSaysWhyNot) {
    AudioClip clip("x", std::vector<float>(10, 0.25f), 1, 44100);
    auto path = std::filesystem::temp_directory_path() / "quorvane-wav-test.wav";
    std::string error;
    ASSERT_TRUE(WavWriter::Write(path.string(), clip, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, WavWriter::Encode(clip));
    std::filesystem::remove(path);
    EXPECT_FALSE(WavWriter::Write("/nonexistent-folder/x.wav", clip, error));
    EXPECT_EQ(error, "/nonexistent-folder/x.wav: cannot be written");
}

} // namespace

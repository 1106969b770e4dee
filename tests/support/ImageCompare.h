#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/PngFile.h"

namespace qv::test {

// The image tests compare what they drew with a PNG file stored under tests/data/images/.
// After a deliberate change of the looks, run them with QUORVANE_UPDATE_IMAGES=1: each writes
// its stored image anew from that run (look at every one before committing it). This is the
// one switch for all image tests.
inline constexpr const char* kUpdateImagesVariable = "QUORVANE_UPDATE_IMAGES";

inline bool UpdatingStoredImages() { return std::getenv(kUpdateImagesVariable) != nullptr; }

// How far a picture may stray from its stored image. A pixel differs when its red, green or
// blue channel (alpha is not compared) is more than `channel` apart; then either fewer than
// one pixel in `fewerThanOneIn` (counted in whole pixels) or at most the share `atMostShare`
// of all pixels may differ.
struct ImageTolerance {
    int channel = 0;
    size_t fewerThanOneIn = 0;
    double atMostShare = 0;

    static ImageTolerance FewerThanOneIn(size_t pixels, int channel) { return {channel, pixels, 0}; }
    static ImageTolerance AtMostShare(double share, int channel) { return {channel, 0, share}; }
};

// The pixels of `a` and `b`, two images of one size, whose red, green or blue channel is more
// than `channelTolerance` apart.
inline size_t DifferingPixels(const Image& a, const Image& b, int channelTolerance) {
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > channelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// `picture` against tests/data/images/`file` (for example "demo.png") within `tolerance`.
// This run's picture is written first to the temporary folder as NAME_actual.png (named in a
// failure) and, with QUORVANE_UPDATE_IMAGES set, to the stored file. Needs SDL2_image ready,
// as an engine makes it.
inline void ExpectLikeStoredImage(const Image& picture, const std::string& file, ImageTolerance tolerance) {
    const std::filesystem::path name(file);
    const std::string actual =
        (std::filesystem::temp_directory_path() / (name.stem().string() + "_actual.png")).string();
    ASSERT_TRUE(PngFile::Save(picture, actual));
    const std::string stored = std::string(QUORVANE_TEST_DATA) + "/images/" + file;
    if (UpdatingStoredImages()) {
        ASSERT_TRUE(PngFile::Save(picture, stored));
    }
    const Image expected = PngFile::Load(stored);
    ASSERT_FALSE(expected.empty()) << "no stored image at " << stored;
    ASSERT_EQ(expected.width, picture.width);
    ASSERT_EQ(expected.height, picture.height);

    const size_t differing = DifferingPixels(expected, picture, tolerance.channel);
    const size_t pixels = picture.rgba.size() / 4;
    if (tolerance.fewerThanOneIn != 0) {
        EXPECT_LT(differing, pixels / tolerance.fewerThanOneIn)
            << differing << " of " << pixels << " pixels differ; this run's image: " << actual;
    } else {
        EXPECT_LE(static_cast<double>(differing) / static_cast<double>(pixels), tolerance.atMostShare)
            << differing << " of " << pixels << " pixels differ; this run's image: " << actual;
    }
}

} // namespace qv::test

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/FontLibrary.h"

namespace qv::test {

// One font library for a whole suite: finding and opening the fonts is the slow part.
class FontsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override { ASSERT_TRUE(fonts_->ready()) << "fonts missing: run scripts/deps.sh"; }
    static FontLibrary& fonts() { return *fonts_; }

private:
    static inline std::unique_ptr<FontLibrary> fonts_;
};

} // namespace qv::test

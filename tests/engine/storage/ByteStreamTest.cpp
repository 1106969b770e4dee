/*
 * Pins down the byte layout the writer produces and checks that the reader restores it. Values
 * must be read in the order and with the types they were written, as the round trip does. A read
 * that doesn't fit must fail and leave the position where it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/storage/ByteReader.h"
#include "engine/storage/ByteWriter.h"

using namespace qv;

namespace {

TEST(ByteStreamTest, NumbersAreLittleEndian) {
    ByteWriter out;
    out.WriteU32(0x01020304);
    // In two's complement -2 is fe followed by seven ff bytes, lowest byte first; 1.0f below has
    // the bit pattern 0x3f800000.
    out.WriteI64(-2);
    out.WriteF32(1.0f);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01,                   //
                                                 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, //
                                                 0x00, 0x00, 0x80, 0x3f}));
}

TEST(ByteStreamTest, EveryValueComesBack) {
    ByteWriter out;
    out.WriteU8(200);
    out.WriteI32(std::numeric_limits<int32_t>::min());
    out.WriteU64(0xfedcba9876543210u);
    out.WriteF32(-0.0f);
    out.WriteF64(std::numeric_limits<double>::denorm_min());
    out.WriteText("hé");
    std::vector<uint8_t> bytes = out.Take();

    ByteReader in(bytes);
    uint8_t u8 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    float f32 = 1;
    double f64 = 0;
    std::string text;
    // The text takes 3 bytes in UTF-8, one for h and two for é, and the caller has to supply that
    // length.
    ASSERT_TRUE(in.ReadU8(u8) && in.ReadI32(i32) && in.ReadU64(u64) && in.ReadF32(f32) &&
                in.ReadF64(f64) && in.ReadText(3, text));
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i32, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(u64, 0xfedcba9876543210u);
    // Negative zero compares equal to zero, so the sign bit is checked separately.
    EXPECT_TRUE(f32 == 0.0f && std::signbit(f32));
    EXPECT_EQ(f64, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(text, "hé");
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteStreamTest, ReadingPastTheEndFailsAndMovesNothing) {
    std::vector<uint8_t> bytes{1, 2, 3};
    ByteReader in(bytes);
    uint32_t u32 = 7;
    EXPECT_FALSE(in.ReadU32(u32));
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(in.position(), 0u);
    EXPECT_FALSE(in.Skip(4));
    EXPECT_TRUE(in.Skip(2));
    std::span<const uint8_t> rest;
    // Adding this count to position 2 would wrap around to 1 and seem to fit, so the bounds check
    // must not overflow.
    EXPECT_FALSE(in.ReadSpan(std::numeric_limits<size_t>::max(), rest));
    ASSERT_TRUE(in.ReadSpan(1, rest));
    EXPECT_EQ(rest[0], 3);
    uint8_t u8 = 0;
    EXPECT_FALSE(in.ReadU8(u8));
    EXPECT_EQ(in.remaining(), 0u);
}

} // namespace

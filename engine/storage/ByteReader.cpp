/*
 * Decodes numbers and text from a byte span, front to back. The other reads reach the bytes
 * through ReadSpan, which checks the length and moves the position; only ReadU8 does both itself.
 * Signed and floating point reads reinterpret the unsigned value of the same width.
 */
#include "engine/storage/ByteReader.h"

#include <bit>

namespace qv {

namespace {
// Byte i lands at bit 8 * i, so 01 02 00 00 gives 1 + 2 * 256 = 513. The cast comes before the
// shift because a promoted int is too narrow for the upper bytes of a 64-bit value.
template <class T>
T LittleEndian(std::span<const uint8_t> bytes) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

bool ByteReader::ReadU8(uint8_t& value) {
    if (remaining() < 1) return false;
    value = bytes_[position_++];
    return true;
}

bool ByteReader::ReadU32(uint32_t& value) {
    std::span<const uint8_t> raw;
    if (!ReadSpan(4, raw)) return false;
    value = LittleEndian<uint32_t>(raw);
    return true;
}

bool ByteReader::ReadU64(uint64_t& value) {
    std::span<const uint8_t> raw;
    if (!ReadSpan(8, raw)) return false;
    value = LittleEndian<uint64_t>(raw);
    return true;
}

bool ByteReader::ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool ByteReader::ReadI64(int64_t& value) {
    uint64_t raw = 0;
    if (!ReadU64(raw)) return false;
    value = static_cast<int64_t>(raw);
    return true;
}

bool ByteReader::ReadF32(float& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
}

bool ByteReader::ReadF64(double& value) {
    uint64_t raw = 0;
    if (!ReadU64(raw)) return false;
    value = std::bit_cast<double>(raw);
    return true;
}

bool ByteReader::ReadSpan(size_t count, std::span<const uint8_t>& out) {
    // Comparing with what remains avoids position_ + count, which could wrap for a huge count.
    if (remaining() < count) return false;
    out = bytes_.subspan(position_, count);
    position_ += count;
    return true;
}

bool ByteReader::ReadText(size_t count, std::string& out) {
    std::span<const uint8_t> raw;
    if (!ReadSpan(count, raw)) return false;
    out.assign(raw.begin(), raw.end());
    return true;
}

bool ByteReader::Skip(size_t count) {
    std::span<const uint8_t> ignored;
    return ReadSpan(count, ignored);
}

} // namespace qv

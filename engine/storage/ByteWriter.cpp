/*
 * Encodes numbers and text at the end of a growing byte vector, with floating point values going
 * through the integer writers.
 */
#include "engine/storage/ByteWriter.h"

#include <bit>

namespace qv {

void ByteWriter::WriteU32(uint32_t value) {
    // The lowest byte goes first and the cast drops the higher bits: 0x01020304 becomes 04 03 02
    // 01.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::WriteU64(uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::WriteF32(float value) { WriteU32(std::bit_cast<uint32_t>(value)); }
void ByteWriter::WriteF64(double value) { WriteU64(std::bit_cast<uint64_t>(value)); }

void ByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteText(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

} // namespace qv

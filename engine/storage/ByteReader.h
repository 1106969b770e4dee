#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qv {

// Reads little-endian values from a byte span it does not own. A read that would go past
// the end returns false and moves nothing.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ReadU8(uint8_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    bool ReadI32(int32_t& value);
    bool ReadI64(int64_t& value);
    bool ReadF32(float& value);
    bool ReadF64(double& value);
    // A view of the next `count` bytes, valid as long as the underlying bytes are.
    bool ReadSpan(size_t count, std::span<const uint8_t>& out);
    bool ReadText(size_t count, std::string& out);
    bool Skip(size_t count);

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace qv

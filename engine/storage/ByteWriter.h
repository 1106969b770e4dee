#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qv {

// Appends values to a byte vector; numbers are little-endian whatever the machine.
class ByteWriter {
public:
    void WriteU8(uint8_t value) { bytes_.push_back(value); }
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteI64(int64_t value) { WriteU64(static_cast<uint64_t>(value)); }
    // Floating point numbers by their bit patterns, so every value comes back exactly.
    void WriteF32(float value);
    void WriteF64(double value);
    void WriteBytes(std::span<const uint8_t> bytes);
    void WriteText(std::string_view text);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    size_t size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace qv

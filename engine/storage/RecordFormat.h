#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qv {

class RecordReader;

// The byte format of stored records; docs/storage.md describes it byte by byte.
namespace recordformat {
inline constexpr uint8_t kMagic[3] = {'Q', 'V', 'R'};
inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kHeaderSize = 4;
inline constexpr size_t kMaxNameLength = 255;
inline constexpr int kMaxDepth = 32; // the outermost record is depth 1
// The smallest field: a one-byte name and a bool.
inline constexpr size_t kMinFieldSize = 4 + 1 + 1 + 1;
} // namespace recordformat

// The type tag written before every field value. The numbers are part of the stored format:
// never reuse or renumber one.
enum class FieldType : uint8_t {
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    Bytes = 7,
    Int32List = 8,
    BoolList = 9,
    StringList = 10,
    FloatList = 11,
    Record = 12,
};

// A field's value; the alternatives are in tag order, so index() + 1 is the tag.
using RecordValue = std::variant<bool, int32_t, int64_t, float, double, std::string,
                                 std::vector<uint8_t>, std::vector<int32_t>, std::vector<bool>,
                                 std::vector<std::string>, std::vector<float>,
                                 std::shared_ptr<const RecordReader>>;

struct RecordField {
    std::string name;
    RecordValue value;
};

bool IsFieldType(uint8_t tag);
FieldType TypeOf(const RecordValue& value);
const char* FieldTypeName(FieldType type);

} // namespace qv

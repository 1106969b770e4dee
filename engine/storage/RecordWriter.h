#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/ByteWriter.h"
#include "engine/storage/RecordFormat.h"

namespace qv {

// Writes one record in the self-describing binary format: its type name, then every field as
// name, type tag and value. A field with an empty, overlong or repeated name is refused: it
// is left out, logged, and ok() turns false.
class RecordWriter {
public:
    explicit RecordWriter(std::string typeName);

    RecordWriter& WriteBool(std::string_view name, bool value);
    RecordWriter& WriteInt32(std::string_view name, int32_t value);
    RecordWriter& WriteInt64(std::string_view name, int64_t value);
    RecordWriter& WriteFloat(std::string_view name, float value);
    RecordWriter& WriteDouble(std::string_view name, double value);
    RecordWriter& WriteString(std::string_view name, std::string_view value);
    RecordWriter& WriteBytes(std::string_view name, std::span<const uint8_t> value);
    RecordWriter& WriteInt32List(std::string_view name, std::span<const int32_t> values);
    RecordWriter& WriteBoolList(std::string_view name, const std::vector<bool>& values);
    RecordWriter& WriteStringList(std::string_view name, std::span<const std::string> values);
    RecordWriter& WriteFloatList(std::string_view name, std::span<const float> values);
    RecordWriter& WriteRecord(std::string_view name, const RecordWriter& record);
    // Any value, as a reader gives it back (nested records included).
    RecordWriter& WriteValue(std::string_view name, const RecordValue& value);

    // The whole stored form: format header and the record.
    std::vector<uint8_t> Finish() const;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // Checks the name and the value's length, then writes the name and the tag.
    bool BeginField(std::string_view name, FieldType type, size_t length = 0);
    void Refuse(std::string_view name, const std::string& reason);
    void WriteLength(size_t length);
    void WriteRecordBody(ByteWriter& out) const;
    void WriteReaderRecord(std::string_view name, const RecordReader& record);

    std::string typeName_;
    ByteWriter fields_;
    uint32_t fieldCount_ = 0;
    std::set<std::string, std::less<>> names_;
    std::string error_;
};

} // namespace qv

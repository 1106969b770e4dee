/*
 * Builds the stored form of a record. Each Write method calls BeginField, which checks the field
 * and appends its name and tag to `fields_`, and then appends the value; Finish puts the format
 * header, type name and field count in front. A refused field adds no bytes, and the fields after
 * it are still taken. Finish does not look at `error_`, so callers have to ask ok() to learn
 * whether something was left out.
 */
#include "engine/storage/RecordWriter.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/RecordReader.h"

namespace qv {

namespace {

// Lengths are stored as 32 bits; BeginField refuses anything longer.
uint32_t StoredLength(size_t length) { return static_cast<uint32_t>(length); }
constexpr size_t kMaxLength = std::numeric_limits<uint32_t>::max();

bool IsValidName(std::string_view name) {
    return !name.empty() && name.size() <= recordformat::kMaxNameLength;
}

} // namespace

RecordWriter::RecordWriter(std::string typeName) : typeName_(std::move(typeName)) {
    // Checks the member, because the parameter has already been moved from. A bad name leaves the
    // writer usable but not ok(), and WriteRecord refuses such a writer as a nested record.
    if (!IsValidName(typeName_)) {
        error_ = "record type name '" + typeName_ + "' must be 1 to 255 bytes long";
        Log::Error(error_);
    }
}

void RecordWriter::Refuse(std::string_view name, const std::string& reason) {
    std::string text = "record '" + typeName_ + "': field '" + std::string(name) + "' left out: " +
                       reason;
    Log::Error(text);
    // Every refusal is logged, but the first one is kept, so error() names the earliest problem.
    if (error_.empty()) error_ = text;
}

// All checks come before the first byte is written, so a refused field leaves nothing half done in
// `fields_`. The caller must append the value when this returns true and nothing when it returns
// false. WriteInt32 with the name "hp" adds 4 bytes of name length, 2 of name, 1 of tag and 4 of
// value, 11 in all.
bool RecordWriter::BeginField(std::string_view name, FieldType type, size_t length) {
    if (length > kMaxLength) {
        Refuse(name, "it is longer than 4294967295 bytes or items");
        return false;
    }
    if (!IsValidName(name)) {
        Refuse(name, "a field name must be 1 to 255 bytes long");
        return false;
    }
    // Tests for a repeat and records the name in one step. It comes after the other checks, so a
    // field refused for its length does not use up its name.
    if (!names_.insert(std::string(name)).second) {
        Refuse(name, "the record already has a field of that name");
        return false;
    }
    WriteLength(name.size());
    fields_.WriteText(name);
    fields_.WriteU8(static_cast<uint8_t>(type));
    ++fieldCount_;
    return true;
}

// Cuts the length to 32 bits, so it must have passed BeginField's check first.
void RecordWriter::WriteLength(size_t length) { fields_.WriteU32(StoredLength(length)); }

RecordWriter& RecordWriter::WriteBool(std::string_view name, bool value) {
    if (BeginField(name, FieldType::Bool)) fields_.WriteU8(value ? 1 : 0);
    return *this;
}

RecordWriter& RecordWriter::WriteInt32(std::string_view name, int32_t value) {
    if (BeginField(name, FieldType::Int32)) fields_.WriteI32(value);
    return *this;
}

RecordWriter& RecordWriter::WriteInt64(std::string_view name, int64_t value) {
    if (BeginField(name, FieldType::Int64)) fields_.WriteI64(value);
    return *this;
}

RecordWriter& RecordWriter::WriteFloat(std::string_view name, float value) {
    if (BeginField(name, FieldType::Float)) fields_.WriteF32(value);
    return *this;
}

RecordWriter& RecordWriter::WriteDouble(std::string_view name, double value) {
    if (BeginField(name, FieldType::Double)) fields_.WriteF64(value);
    return *this;
}

RecordWriter& RecordWriter::WriteString(std::string_view name, std::string_view value) {
    // The value's size goes along so that it is checked before the name is written; types of fixed
    // width leave it at 0.
    if (!BeginField(name, FieldType::String, value.size())) return *this;
    WriteLength(value.size());
    fields_.WriteText(value);
    return *this;
}

RecordWriter& RecordWriter::WriteBytes(std::string_view name, std::span<const uint8_t> value) {
    if (!BeginField(name, FieldType::Bytes, value.size())) return *this;
    WriteLength(value.size());
    fields_.WriteBytes(value);
    return *this;
}

RecordWriter& RecordWriter::WriteInt32List(std::string_view name, std::span<const int32_t> values) {
    if (!BeginField(name, FieldType::Int32List, values.size())) return *this;
    WriteLength(values.size());
    for (int32_t value : values) fields_.WriteI32(value);
    return *this;
}

RecordWriter& RecordWriter::WriteBoolList(std::string_view name, const std::vector<bool>& values) {
    if (!BeginField(name, FieldType::BoolList, values.size())) return *this;
    WriteLength(values.size());
    for (bool value : values) fields_.WriteU8(value ? 1 : 0);
    return *this;
}

RecordWriter& RecordWriter::WriteStringList(std::string_view name,
                                            std::span<const std::string> values) {
    // Starts from the number of items, so that one check in BeginField covers the count and every
    // text. Three texts of 2, 9 and 4 bytes give 9.
    size_t longest = values.size();
    for (const std::string& value : values) longest = std::max(longest, value.size());
    if (!BeginField(name, FieldType::StringList, longest)) return *this;
    WriteLength(values.size());
    for (const std::string& value : values) {
        WriteLength(value.size());
        fields_.WriteText(value);
    }
    return *this;
}

RecordWriter& RecordWriter::WriteFloatList(std::string_view name, std::span<const float> values) {
    if (!BeginField(name, FieldType::FloatList, values.size())) return *this;
    WriteLength(values.size());
    for (float value : values) fields_.WriteF32(value);
    return *this;
}

RecordWriter& RecordWriter::WriteRecord(std::string_view name, const RecordWriter& record) {
    // A nested record with a refused field is left out whole. This makes the outer writer faulty
    // as well, so the error travels up to the outermost record.
    if (!record.ok()) {
        Refuse(name, "the nested record is faulty: " + record.error());
        return *this;
    }
    // Built in a buffer of its own, because the length is stored before the body and is known only
    // once the body is complete.
    ByteWriter body;
    record.WriteRecordBody(body);
    if (!BeginField(name, FieldType::Record, body.size())) return *this;
    WriteLength(body.size());
    fields_.WriteBytes(body.bytes());
    return *this;
}

// Encodes the record anew by sending its fields through a fresh writer. It and WriteValue call
// each other, one round per level of nesting, and a field refused deep inside makes WriteRecord
// refuse the record here.
void RecordWriter::WriteReaderRecord(std::string_view name, const RecordReader& record) {
    RecordWriter nested(record.typeName());
    for (const RecordField& field : record.fields()) nested.WriteValue(field.name, field.value);
    WriteRecord(name, nested);
}

RecordWriter& RecordWriter::WriteValue(std::string_view name, const RecordValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The tests compare exact types, so no value is converted to another type on the way.
            // What is left after them is the shared pointer, which may be null and is then
            // refused.
            if constexpr (std::is_same_v<T, bool>) WriteBool(name, v);
            else if constexpr (std::is_same_v<T, int32_t>) WriteInt32(name, v);
            else if constexpr (std::is_same_v<T, int64_t>) WriteInt64(name, v);
            else if constexpr (std::is_same_v<T, float>) WriteFloat(name, v);
            else if constexpr (std::is_same_v<T, double>) WriteDouble(name, v);
            else if constexpr (std::is_same_v<T, std::string>) WriteString(name, v);
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) WriteBytes(name, v);
            else if constexpr (std::is_same_v<T, std::vector<int32_t>>) WriteInt32List(name, v);
            else if constexpr (std::is_same_v<T, std::vector<bool>>) WriteBoolList(name, v);
            else if constexpr (std::is_same_v<T, std::vector<std::string>>) WriteStringList(name, v);
            else if constexpr (std::is_same_v<T, std::vector<float>>) WriteFloatList(name, v);
            else if (v) WriteReaderRecord(name, *v);
            else Refuse(name, "the nested record is none");
        },
        value);
    return *this;
}

// The part that nested and outermost records have in common, in the order DecodeRecord reads it.
// The count is written here because it is not final until the fields are in. An empty record named
// "A" takes 4 + 1 + 4 = 9 bytes.
void RecordWriter::WriteRecordBody(ByteWriter& out) const {
    out.WriteU32(StoredLength(typeName_.size()));
    out.WriteText(typeName_);
    out.WriteU32(fieldCount_);
    out.WriteBytes(fields_.bytes());
}

// Leaves the writer as it is, so it can be called again, also after more fields were added. The
// header goes on the outermost record alone; an empty record named "A" comes to 4 + 9 = 13 bytes.
std::vector<uint8_t> RecordWriter::Finish() const {
    ByteWriter out;
    out.WriteBytes(recordformat::kMagic);
    out.WriteU8(recordformat::kVersion);
    WriteRecordBody(out);
    return out.Take();
}

} // namespace qv

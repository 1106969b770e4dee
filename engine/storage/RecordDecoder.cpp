/*
 * Decodes bytes into a tree of records by recursive descent. Decode checks the header, then
 * DecodeRecord reads a type name and a field count and sends each field through DecodeField and
 * DecodeValue to the scalar, list or nested reader; a nested record comes back to DecodeRecord
 * with a cursor over its own bytes. Lengths and counts go through ReadCount before memory is set
 * aside for them. The first failure is written to `error_` by Fail, and its false result is passed
 * up unchanged until Decode hands the text to the caller.
 */
#include "engine/storage/RecordDecoder.h"

#include <algorithm>

#include "engine/storage/RecordReader.h"

namespace qv {

namespace {

namespace format = recordformat;

// Type name length, a one-byte name and the field count.
constexpr size_t kMinRecordSize = 4 + 1 + 4;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string FieldLabel(std::string_view field) { return "field " + Quoted(field); }

// Gives two digits even for small values: 200 becomes 0xc8, since 200 >> 4 is 12 and 200 & 15 is
// 8.
std::string Hex(uint8_t value) {
    const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[value >> 4] + digits[value & 15];
}

// The count must have passed ReadCount before this call, because the reserve takes it at its word.
// Stops at the first item that cannot be read.
template <class T, class ReadOne>
bool ReadItems(uint32_t count, std::vector<T>& out, ReadOne readOne) {
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        T item{};
        if (!readOne(item)) return false;
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

// Returns false in every case, so a check can end with `return Fail(...)`. `at` counts from the
// start of the whole input, also inside nested records.
bool RecordDecoder::Fail(size_t at, const std::string& reason) {
    error_ = "damaged record data at byte " + std::to_string(at) + ": " + reason;
    return false;
}

// The subject {"field name", {}, " length"} reads as "field name length", and {"field count of
// record", "Save"} as "field count of record 'Save'".
std::string RecordDecoder::Subject::Describe() const {
    return (name.empty() ? std::string(what) : std::string(what) + " " + Quoted(name)) + suffix;
}

bool RecordDecoder::Truncated(const Cursor& cursor, Subject subject) {
    return Fail(cursor.at(), "the data ends inside the " + subject.Describe() + " (" +
                                 std::to_string(cursor.in.remaining()) + " bytes left)");
}

// Works on a local record and moves it out at the end, so `out` keeps its old contents when
// decoding fails.
bool RecordDecoder::Decode(RecordReader& out, std::string& error) {
    Cursor cursor{ByteReader(bytes_), 0};
    RecordReader record;
    // The outermost record counts as depth 1, which is what the limit in DecodeNested is measured
    // against.
    bool ok = CheckHeader(cursor) && DecodeRecord(cursor, 1, record);
    // The record has to use up the input exactly; even one byte left over makes the whole input
    // invalid.
    if (ok && !cursor.in.atEnd())
        ok = Fail(cursor.at(), std::to_string(cursor.in.remaining()) +
                                   " bytes of garbage follow the record");
    if (!ok) {
        error = error_;
        return false;
    }
    out = std::move(record);
    return true;
}

// The magic is compared before the version is read, so foreign data is reported as such and not as
// an unsupported version.
bool RecordDecoder::CheckHeader(Cursor& cursor) {
    std::span<const uint8_t> magic;
    if (!cursor.in.ReadSpan(sizeof format::kMagic, magic))
        return Fail(0, "too short to be record data (" + std::to_string(bytes_.size()) + " bytes)");
    if (!std::equal(magic.begin(), magic.end(), std::begin(format::kMagic)))
        return Fail(0, "not record data: it does not start with \"QVR\"");
    uint8_t version = 0;
    if (!cursor.in.ReadU8(version)) return Truncated(cursor, {"format version"});
    // Older and newer versions are refused alike. The version is byte 3 because the three magic
    // bytes come first.
    if (version != format::kVersion)
        return Fail(3, "record format version " + std::to_string(version) +
                           " is not supported (this build reads version " +
                           std::to_string(format::kVersion) + ")");
    return true;
}

bool RecordDecoder::ReadCount(Cursor& cursor, Subject subject, size_t itemSize,
                              uint32_t& out) {
    // Remembered before the read, so that a refused count is reported where it is stored and not
    // at the byte after it.
    size_t at = cursor.at();
    if (!cursor.in.ReadU32(out)) return Truncated(cursor, subject);
    // Dividing the bytes left avoids the overflow that `out * itemSize` could have. With 20 bytes
    // left and items of 4 bytes, 5 passes and 6 is refused. `itemSize` must not be zero.
    if (out > cursor.in.remaining() / itemSize)
        return Fail(at, subject.Describe() + " " + std::to_string(out) + " is more than the " +
                            std::to_string(cursor.in.remaining()) + " bytes left can hold");
    return true;
}

// Gives back a view into the input bytes, not a copy, so it may only be used while those bytes
// exist.
bool RecordDecoder::ReadName(Cursor& cursor, const char* what, std::string_view& out) {
    size_t at = cursor.at();
    uint32_t length = 0;
    if (!ReadCount(cursor, {what, {}, " length"}, 1, length)) return false;
    if (length == 0) return Fail(at, std::string("the ") + what + " is empty");
    // The message spells out 255, so it has to change together with kMaxNameLength.
    if (length > format::kMaxNameLength)
        return Fail(at, std::string("the ") + what + " is " + std::to_string(length) +
                            " bytes long, more than the 255 allowed");
    std::span<const uint8_t> raw;
    cursor.in.ReadSpan(length, raw); // ReadCount made sure the bytes are there
    out = std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size());
    return true;
}

bool RecordDecoder::DecodeRecord(Cursor& cursor, int depth, RecordReader& out) {
    std::string_view typeName;
    uint32_t count = 0;
    if (!ReadName(cursor, "record type name", typeName)) return false;
    // A field takes at least 7 bytes, so 70 bytes left allow a count of 10 at most. This bounds
    // the two vectors sized from the count below.
    if (!ReadCount(cursor, {"field count of record", typeName}, format::kMinFieldSize, count))
        return false;
    std::vector<RecordField> fields(count);
    std::vector<std::pair<std::string_view, size_t>> names(count); // name and where it starts
    for (uint32_t i = 0; i < count; ++i) {
        // Taken before the name is read, so a repeated field is reported at the start of its name
        // length.
        names[i].second = cursor.at();
        if (!DecodeField(cursor, depth, fields[i], names[i].first)) return false;
    }
    // Runs once after the loop, so that one sort finds the repeats instead of a search per field.
    // A nested record has had its own names checked by then, in its own DecodeRecord call.
    if (!CheckNamesDiffer(typeName, names)) return false;
    out = RecordReader(std::string(typeName), std::move(fields));
    return true;
}

bool RecordDecoder::CheckNamesDiffer(std::string_view typeName,
                                     std::vector<std::pair<std::string_view, size_t>>& names) {
    // Sorting by name, then by place, puts each repeat right after its first appearance.
    std::sort(names.begin(), names.end());
    // The sort reorders `names` alone; the decoded fields keep their stored order.
    auto repeat = std::adjacent_find(names.begin(), names.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; });
    if (repeat == names.end()) return true;
    // With "hp" at bytes 20 and 40, `repeat` points to the pair with 20 and the one after it gives
    // 40, the place reported. If several names repeat, the one that sorts first is named.
    return Fail(std::next(repeat)->second,
                FieldLabel(repeat->first) + " appears twice in record " + Quoted(typeName));
}

// `rawName` stays a view for the caller's check on repeats and for error texts, while `out.name`
// gets its own copy and so outlives the input.
bool RecordDecoder::DecodeField(Cursor& cursor, int depth, RecordField& out,
                                std::string_view& rawName) {
    if (!ReadName(cursor, "field name", rawName)) return false;
    size_t tagAt = cursor.at();
    uint8_t tag = 0;
    if (!cursor.in.ReadU8(tag)) return Truncated(cursor, {"type tag of field", rawName});
    // Must come before the cast below: the switches further on rely on the type being one of the
    // known ones.
    if (!IsFieldType(tag))
        return Fail(tagAt, FieldLabel(rawName) + " has the unknown type tag " + Hex(tag));
    out.name = std::string(rawName);
    return DecodeValue(cursor, rawName, static_cast<FieldType>(tag), depth, out.value);
}

// The default branches here and in DecodeScalar and DecodeList stand for the types not listed, so
// a new FieldType without a case of its own would be read as Bytes. Only nested records need the
// depth, as the other values cannot contain records.
bool RecordDecoder::DecodeValue(Cursor& cursor, std::string_view field, FieldType type, int depth,
                                RecordValue& out) {
    switch (type) {
    case FieldType::Int32List:
    case FieldType::BoolList:
    case FieldType::StringList:
    case FieldType::FloatList: return DecodeList(cursor, field, type, out);
    case FieldType::Record: return DecodeNested(cursor, field, depth, out);
    default: return DecodeScalar(cursor, field, type, out);
    }
}

bool RecordDecoder::ReadBool(Cursor& cursor, std::string_view field, bool& out) {
    size_t at = cursor.at();
    uint8_t raw = 0;
    if (!cursor.in.ReadU8(raw)) return Truncated(cursor, {"value of field", field});
    // Other non-zero bytes are not taken as true, so 2 is an error both in a single field and in a
    // list.
    if (raw > 1)
        return Fail(at, FieldLabel(field) + " holds the bool value " + std::to_string(raw) +
                            ", which is neither 0 nor 1");
    out = raw == 1;
    return true;
}

bool RecordDecoder::ReadText(Cursor& cursor, std::string_view field, std::string& out) {
    uint32_t length = 0;
    if (!ReadCount(cursor, {"length of a text in field", field}, 1, length)) return false;
    // The result needs no check, because ReadCount has just found `length` bytes left. A length of
    // 0 is allowed and gives an empty text.
    cursor.in.ReadText(length, out);
    return true;
}

bool RecordDecoder::DecodeScalar(Cursor& cursor, std::string_view field, FieldType type,
                                 RecordValue& out) {
    // Finishes a value of fixed width. The type of `value` selects the alternative of RecordValue,
    // so it must be exactly the type that belongs to the tag.
    auto fixed = [&](auto value, bool read) {
        if (!read) return Truncated(cursor, {"value of field", field});
        out = value;
        return true;
    };
    switch (type) {
    case FieldType::Bool: {
        bool value = false;
        if (!ReadBool(cursor, field, value)) return false;
        out = value;
        return true;
    }
    // The read is a statement of its own because the order in which arguments are evaluated is not
    // fixed: inside the call to `fixed`, `v` could be copied before it is filled.
    case FieldType::Int32: { int32_t v = 0; bool read = cursor.in.ReadI32(v); return fixed(v, read); }
    case FieldType::Int64: { int64_t v = 0; bool read = cursor.in.ReadI64(v); return fixed(v, read); }
    case FieldType::Float: { float v = 0; bool read = cursor.in.ReadF32(v); return fixed(v, read); }
    case FieldType::Double: { double v = 0; bool read = cursor.in.ReadF64(v); return fixed(v, read); }
    case FieldType::String: {
        std::string text;
        if (!ReadText(cursor, field, text)) return false;
        out = std::move(text);
        return true;
    }
    default: { // Bytes
        uint32_t length = 0;
        std::span<const uint8_t> raw;
        if (!ReadCount(cursor, {"length of field", field}, 1, length)) return false;
        cursor.in.ReadSpan(length, raw);
        // Copied out of the input, so the value does not depend on the caller's buffer. A length
        // of 0 gives an empty vector.
        out = std::vector<uint8_t>(raw.begin(), raw.end());
        return true;
    }
    }
}

bool RecordDecoder::DecodeList(Cursor& cursor, std::string_view field, FieldType type,
                               RecordValue& out) {
    Subject what{"item count of field", field};
    uint32_t count = 0;
    // ReadCount checks that every item's smallest form fits, so the reads below only fail
    // for items that are longer than their smallest form (texts).
    switch (type) {
    case FieldType::Int32List: {
        std::vector<int32_t> items;
        if (!ReadCount(cursor, what, 4, count)) return false;
        ReadItems(count, items, [&](int32_t& item) { return cursor.in.ReadI32(item); });
        out = std::move(items);
        return true;
    }
    case FieldType::FloatList: {
        std::vector<float> items;
        if (!ReadCount(cursor, what, 4, count)) return false;
        ReadItems(count, items, [&](float& item) { return cursor.in.ReadF32(item); });
        out = std::move(items);
        return true;
    }
    case FieldType::BoolList: {
        std::vector<bool> items;
        if (!ReadCount(cursor, what, 1, count)) return false;
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            bool item = false;
            // An item can also fail by its value here, when its byte is neither 0 nor 1.
            if (!ReadBool(cursor, field, item)) return false;
            items.push_back(item);
        }
        out = std::move(items);
        return true;
    }
    default: { // StringList
        std::vector<std::string> items;
        // The smallest text is an empty one, just its length of 4 bytes, so 8 bytes left allow two
        // texts at most. ReadText then checks each text's own length.
        if (!ReadCount(cursor, what, 4, count)) return false;
        if (!ReadItems(count, items, [&](std::string& item) { return ReadText(cursor, field, item); }))
            return false;
        out = std::move(items);
        return true;
    }
    }
}

// A nested record is stored as a length followed by its type name, field count and fields, without
// magic or version.
bool RecordDecoder::DecodeNested(Cursor& cursor, std::string_view field, int depth,
                                 RecordValue& out) {
    size_t at = cursor.at();
    // `depth` is that of the enclosing record. One at depth 31 may still hold a record, which
    // becomes depth 32; one at depth 32 may not.
    if (depth >= format::kMaxDepth)
        return Fail(at, FieldLabel(field) + " nests records deeper than " +
                            std::to_string(format::kMaxDepth) + " levels");
    uint32_t length = 0;
    if (!ReadCount(cursor, {"length of the record in field", field}, 1, length)) return false;
    if (length < kMinRecordSize)
        return Fail(at, "the record in " + FieldLabel(field) + " is " + std::to_string(length) +
                            " bytes long, too short for a record");
    std::span<const uint8_t> body;
    size_t bodyStart = cursor.at();
    // Takes the whole body from the outer cursor, which then stands at the next field however the
    // inner decoding goes.
    cursor.in.ReadSpan(length, body);
    // The inner reader ends where the body ends, so a nested record cannot read into the fields
    // after it. The origin keeps offsets absolute: position 5 in a body that starts at byte 40 is
    // reported as 45.
    Cursor inner{ByteReader(body), bodyStart};
    RecordReader record;
    if (!DecodeRecord(inner, depth + 1, record)) return false;
    // The stated length must match what the record used; otherwise unread bytes would be skipped
    // without notice.
    if (!inner.in.atEnd())
        return Fail(inner.at(), "the record in " + FieldLabel(field) + " ends " +
                                    std::to_string(inner.in.remaining()) +
                                    " bytes before its stated length");
    // Held by shared pointer to const, so copies of the value share one nested record.
    out = std::make_shared<const RecordReader>(std::move(record));
    return true;
}

} // namespace qv

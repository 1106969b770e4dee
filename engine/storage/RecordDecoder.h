#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/ByteReader.h"
#include "engine/storage/RecordFormat.h"

namespace qv {

// Turns untrusted bytes into a RecordReader, or into a reason why they are not a record.
// Every length and count is checked against the bytes that are left before anything is
// allocated, and nesting is capped, so no input can crash it or make it allocate much more
// than the input's size.
class RecordDecoder {
public:
    explicit RecordDecoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Decode(RecordReader& out, std::string& error);

private:
    // What is being read, for error texts; the text is only put together when one is needed.
    struct Subject {
        const char* what;
        std::string_view name = {}; // the record or field it belongs to
        const char* suffix = "";
        std::string Describe() const;
    };

    // A reader over part of the input that knows where that part starts, for error offsets.
    struct Cursor {
        ByteReader in;
        size_t origin;
        size_t at() const { return origin + in.position(); }
    };

    bool CheckHeader(Cursor& cursor);
    bool DecodeRecord(Cursor& cursor, int depth, RecordReader& out);
    bool CheckNamesDiffer(std::string_view typeName, std::vector<std::pair<std::string_view, size_t>>& names);
    bool DecodeField(Cursor& cursor, int depth, RecordField& out, std::string_view& rawName);
    bool DecodeValue(Cursor& cursor, std::string_view field, FieldType type, int depth,
                     RecordValue& out);
    bool DecodeScalar(Cursor& cursor, std::string_view field, FieldType type, RecordValue& out);
    bool DecodeList(Cursor& cursor, std::string_view field, FieldType type, RecordValue& out);
    bool DecodeNested(Cursor& cursor, std::string_view field, int depth, RecordValue& out);
    bool ReadBool(Cursor& cursor, std::string_view field, bool& out);
    bool ReadText(Cursor& cursor, std::string_view field, std::string& out);
    bool ReadName(Cursor& cursor, const char* what, std::string_view& out);
    // A count of items of at least `itemSize` bytes each, which must fit in what is left.
    bool ReadCount(Cursor& cursor, Subject subject, size_t itemSize, uint32_t& out);
    bool Truncated(const Cursor& cursor, Subject subject);
    bool Fail(size_t at, const std::string& reason);

    std::span<const uint8_t> bytes_;
    std::string error_;
};

} // namespace qv

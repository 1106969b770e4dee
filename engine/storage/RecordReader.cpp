/*
 * Parses records through RecordDecoder and looks up their fields by name. A parsed record owns its
 * names and values, and lookups return pointers into it instead of copies.
 */
#include "engine/storage/RecordReader.h"

#include "engine/storage/RecordDecoder.h"

namespace qv {

RecordReader::RecordReader(std::string typeName, std::vector<RecordField> fields)
    : typeName_(std::move(typeName)), fields_(std::move(fields)) {}

bool RecordReader::Parse(std::span<const uint8_t> bytes, RecordReader& out, std::string& error) {
    return RecordDecoder(bytes).Decode(out, error);
}

bool RecordReader::Parse(std::span<const uint8_t> bytes, std::string_view expectedType,
                         RecordReader& out, std::string& error) {
    // Parsed into a local first, so `out` stays unchanged when the type is wrong as well as when
    // the data is damaged.
    RecordReader record;
    if (!Parse(bytes, record, error)) return false;
    if (record.typeName() != expectedType) {
        error = "expected a record of type '" + std::string(expectedType) + "' but found '" +
                record.typeName() + "'";
        return false;
    }
    out = std::move(record);
    return true;
}

const RecordValue* RecordReader::Find(std::string_view name) const {
    // Searches in stored order and returns the first match. The pointer is valid as long as this
    // record's fields are neither changed nor destroyed.
    for (const RecordField& field : fields_)
        if (field.name == name) return &field.value;
    return nullptr;
}

const RecordReader* RecordReader::ReadRecord(std::string_view name, std::string_view expectedType,
                                             std::string* error) const {
    auto fail = [&](const std::string& reason) -> const RecordReader* {
        if (error) *error = "field '" + std::string(name) + "' of record '" + typeName_ + "' " + reason;
        return nullptr;
    };
    const RecordValue* value = Find(name);
    if (!value) return fail("is missing");
    auto* nested = std::get_if<std::shared_ptr<const RecordReader>>(value);
    // A null nested pointer is refused too, before it is followed below.
    if (!nested || !*nested)
        return fail(std::string("holds a ") + FieldTypeName(TypeOf(*value)) + ", not a record");
    if ((*nested)->typeName() != expectedType)
        return fail("holds a record of type '" + (*nested)->typeName() + "', not '" +
                    std::string(expectedType) + "'");
    // The record keeps ownership; the caller must not delete the result.
    return nested->get();
}

} // namespace qv

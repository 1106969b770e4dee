/*
 * Ties the stored tags to the alternatives of RecordValue and to names for messages, relying on
 * tags that run from 1 without gaps.
 */
#include "engine/storage/RecordFormat.h"

namespace qv {

// Compares the number of alternatives only; a changed order would still compile and give wrong
// tags.
static_assert(std::variant_size_v<RecordValue> == static_cast<size_t>(FieldType::Record));

bool IsFieldType(uint8_t tag) {
    return tag >= static_cast<uint8_t>(FieldType::Bool) &&
           tag <= static_cast<uint8_t>(FieldType::Record);
}

// A string is alternative 5, so its tag is 6.
FieldType TypeOf(const RecordValue& value) { return static_cast<FieldType>(value.index() + 1); }

const char* FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Bool: return "bool";
    case FieldType::Int32: return "int32";
    case FieldType::Int64: return "int64";
    case FieldType::Float: return "float";
    case FieldType::Double: return "double";
    case FieldType::String: return "string";
    case FieldType::Bytes: return "bytes";
    case FieldType::Int32List: return "int32 list";
    case FieldType::BoolList: return "bool list";
    case FieldType::StringList: return "string list";
    case FieldType::FloatList: return "float list";
    case FieldType::Record: return "record";
    }
    return "unknown";
}

} // namespace qv

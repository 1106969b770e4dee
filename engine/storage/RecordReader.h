#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/RecordFormat.h"

namespace qv {

// A record read back from the binary format. Parse checks the whole input first (header,
// type name, every field, nested records) and refuses damaged data with a reason; after that
// fields are looked up by name. A field the caller does not ask for is simply ignored, so
// older code reads newer records.
class RecordReader {
public:
    RecordReader() = default;
    RecordReader(std::string typeName, std::vector<RecordField> fields);

    // Reads `bytes` as a record of any type.
    static bool Parse(std::span<const uint8_t> bytes, RecordReader& out, std::string& error);
    // Reads `bytes` and refuses a record whose type name is not `expectedType`.
    static bool Parse(std::span<const uint8_t> bytes, std::string_view expectedType,
                      RecordReader& out, std::string& error);

    const std::string& typeName() const { return typeName_; }
    const std::vector<RecordField>& fields() const { return fields_; }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const RecordValue* Find(std::string_view name) const;

    // Copies the field into `out` when it exists and holds a T; otherwise leaves `out` alone.
    template <class T>
    bool Read(std::string_view name, T& out) const {
        const RecordValue* value = Find(name);
        const T* held = value ? std::get_if<T>(value) : nullptr;
        if (held) out = *held;
        return held != nullptr;
    }
    // The field's value, or `fallback` when it is missing or of another type.
    template <class T>
    T ValueOr(std::string_view name, T fallback) const {
        Read(name, fallback);
        return fallback;
    }

    // The nested record of that name and type; none (with a reason in `error`) when it is
    // missing, not a record, or of another type.
    const RecordReader* ReadRecord(std::string_view name, std::string_view expectedType,
                                   std::string* error = nullptr) const;

private:
    std::string typeName_;
    std::vector<RecordField> fields_;
};

} // namespace qv

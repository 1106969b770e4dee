// The record reader: an input is refused with a reason, or it is exactly the bytes that
// writing the parsed record back gives (the format has one byte form per record).
#include <cstdio>
#include <cstdlib>

#include "engine/storage/RecordReader.h"
#include "engine/storage/RecordWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);
    qv::RecordReader record;
    std::string error;
    if (!qv::RecordReader::Parse(input, record, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    qv::RecordWriter copy(record.typeName());
    for (const qv::RecordField& field : record.fields()) copy.WriteValue(field.name, field.value);
    std::vector<uint8_t> written = copy.Finish();
    if (!std::equal(written.begin(), written.end(), input.begin(), input.end())) std::abort();
    return 0;
}

/*
 * Builds the sample record shared by the damage and round-trip tests. The round-trip tests repeat
 * its names, values and field count, so change both together.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/RecordWriter.h"

// A record that holds every field type, with values at the edges of their ranges.
inline qv::RecordWriter EveryTypeRecord() {
    using namespace qv;
    // Filled from the inside out: Cell goes into Row, and Row into the outermost record.
    RecordWriter inner("Cell");
    inner.WriteInt32("x", 4).WriteInt32("y", -1);
    RecordWriter middle("Row");
    middle.WriteRecord("cell", inner).WriteString("label", "second");

    std::vector<uint8_t> bytes{0, 1, 0xff, 0x7f};
    std::vector<int32_t> ints{std::numeric_limits<int32_t>::min(), 0,
                              std::numeric_limits<int32_t>::max()};
    // The explicit length 10 keeps the text after the zero byte, where a plain literal would end
    // at "nul".
    std::vector<std::string> strings{"", "a", std::string("nul\0inside", 10), "ümlaut"};
    // Negative zero and the smallest denormal would reveal a reader or writer that normalizes
    // floats.
    std::vector<float> floats{-0.0f, 1.5f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min()};
    RecordWriter record("Everything");
    record.WriteBool("yes", true)
        .WriteBool("no", false)
        .WriteInt32("i32", std::numeric_limits<int32_t>::min())
        .WriteInt64("i64", std::numeric_limits<int64_t>::max())
        .WriteFloat("f32", 0.1f)
        .WriteDouble("f64", -1e300)
        .WriteString("text", "Quorvane ✓")
        .WriteString("empty", "")
        .WriteBytes("bytes", bytes)
        .WriteInt32List("ints", ints)
        .WriteBoolList("bools", {true, false, true})
        .WriteStringList("strings", strings)
        .WriteFloatList("floats", floats)
        .WriteInt32List("noInts", std::vector<int32_t>{})
        .WriteRecord("row", middle);
    return record;
}

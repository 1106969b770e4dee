/*
 * Checks that what RecordWriter writes is what RecordReader gives back, and how both behave when
 * names or types don't match. Most tests build a record, pass its bytes through Parsed and compare
 * the fields. The later ones cover the mismatches: a wrong field type gives the fallback, a wrong
 * record type gives an error, and a field the writer refuses is left out while the rest stays
 * readable. Error texts are compared in full, so rewording one in the engine breaks tests here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordTestData.h"
#include "engine/core/Engine.h"
#include "engine/storage/RecordReader.h"

using namespace qv;

namespace {

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
// parse the caller goes on with the reader as Parse left it, so more failures may follow the first
// one.
RecordReader Parsed(const std::vector<uint8_t>& bytes, std::string_view type) {
    RecordReader record;
    std::string error;
    EXPECT_TRUE(RecordReader::Parse(bytes, type, record, error)) << error;
    return record;
}

// The fallbacks differ from the stored values on purpose. ValueOr returns its fallback for a field
// that is missing or of another type, so an equal fallback would hide the loss.
TEST(RecordRoundTripTest, EveryTypeComesBackExactly) {
    RecordReader record = Parsed(EveryTypeRecord().Finish(), "Everything");
    // Must follow the number of fields in EveryTypeRecord; the nested record "row" counts as one.
    EXPECT_EQ(record.fields().size(), 15u);
    EXPECT_EQ(record.ValueOr("yes", false), true);
    EXPECT_EQ(record.ValueOr("no", true), false);
    EXPECT_EQ(record.ValueOr<int32_t>("i32", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(record.ValueOr<int64_t>("i64", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(record.ValueOr("f32", 0.0f), 0.1f);
    EXPECT_EQ(record.ValueOr("f64", 0.0), -1e300);
    EXPECT_EQ(record.ValueOr<std::string>("text", ""), "Quorvane ✓");
    EXPECT_EQ(record.ValueOr<std::string>("empty", "x"), "");
    EXPECT_EQ(record.ValueOr<std::vector<uint8_t>>("bytes", {}),
              (std::vector<uint8_t>{0, 1, 0xff, 0x7f}));
    EXPECT_EQ(record.ValueOr<std::vector<int32_t>>("ints", {}),
              (std::vector<int32_t>{std::numeric_limits<int32_t>::min(), 0,
                                    std::numeric_limits<int32_t>::max()}));
    EXPECT_EQ(record.ValueOr<std::vector<bool>>("bools", {}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(record.ValueOr<std::vector<std::string>>("strings", {}),
              (std::vector<std::string>{"", "a", std::string("nul\0inside", 10), "ümlaut"}));
    std::vector<float> floats = record.ValueOr<std::vector<float>>("floats", {});
    ASSERT_EQ(floats.size(), 4u);
    // -0.0f == 0.0f is true, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(floats[0] == 0.0f && std::signbit(floats[0]));
    EXPECT_EQ(floats[1], 1.5f);
    EXPECT_EQ(floats[2], std::numeric_limits<float>::infinity());
    EXPECT_EQ(floats[3], std::numeric_limits<float>::denorm_min());
    // Has tells a stored empty list from a missing field, and the fallback {7} makes sure that the
    // empty result was really read.
    EXPECT_TRUE(record.Has("noInts"));
    EXPECT_TRUE(record.ValueOr<std::vector<int32_t>>("noInts", {7}).empty());
}

TEST(RecordRoundTripTest, NestedRecordsComeBackWithTheirTypes) {
    RecordReader record = Parsed(EveryTypeRecord().Finish(), "Everything");
    std::string error;
    // The returned pointer refers to a record held by `record`, which must stay alive while `row`
    // and `cell` are used.
    const RecordReader* row = record.ReadRecord("row", "Row", &error);
    ASSERT_NE(row, nullptr) << error;
    EXPECT_EQ(row->ValueOr<std::string>("label", ""), "second");
    const RecordReader* cell = row->ReadRecord("cell", "Cell", &error);
    ASSERT_NE(cell, nullptr) << error;
    EXPECT_EQ(cell->ValueOr<int32_t>("x", 0), 4);
    EXPECT_EQ(cell->ValueOr<int32_t>("y", 0), -1);
}

// A NaN is unequal even to itself, so the values are compared as bit patterns. The negated NaN
// also shows that the sign bit is kept.
TEST(RecordRoundTripTest, NaNKeepsItsBits) {
    float quiet = std::numeric_limits<float>::quiet_NaN();
    double negative = -std::numeric_limits<double>::quiet_NaN();
    RecordReader record = Parsed(
        RecordWriter("N").WriteFloat("f", quiet).WriteDouble("d", negative).Finish(), "N");
    EXPECT_EQ(std::bit_cast<uint32_t>(record.ValueOr("f", 0.0f)), std::bit_cast<uint32_t>(quiet));
    EXPECT_EQ(std::bit_cast<uint64_t>(record.ValueOr("d", 0.0)), std::bit_cast<uint64_t>(negative));
}

// Equal bytes also prove that fields() keeps the written order and the exact types, since another
// order or type tag would change the output.
TEST(RecordRoundTripTest, WritingWhatWasReadGivesTheSameBytes) {
    std::vector<uint8_t> bytes = EveryTypeRecord().Finish();
    RecordReader record = Parsed(bytes, "Everything");
    RecordWriter copy(record.typeName());
    for (const RecordField& field : record.fields()) copy.WriteValue(field.name, field.value);
    EXPECT_EQ(copy.Finish(), bytes);
}

TEST(RecordRoundTripTest, UnknownFieldsAreSkipped) {
    // A later version of the game added fields of every kind around the ones it had.
    RecordWriter newer("Progress");
    // The large nested record comes before "level", so the reader has to get past the whole of it
    // to find the fields this test asks for.
    newer.WriteRecord("future", EveryTypeRecord())
        .WriteInt32("level", 12)
        .WriteStringList("newList", std::vector<std::string>{"a", "b"})
        .WriteBool("sound", false);
    RecordReader record = Parsed(newer.Finish(), "Progress");
    EXPECT_EQ(record.ValueOr<int32_t>("level", 0), 12);
    EXPECT_EQ(record.ValueOr("sound", true), false);
    EXPECT_EQ(record.ValueOr<int32_t>("stars", 5), 5); // an older file lacks a newer field
}

// There is no conversion between types: the stored int64 is 3 and would fit in an int32_t, yet
// Read returns false and leaves the variable as it was.
TEST(RecordRoundTripTest, AFieldOfAnotherTypeGivesTheFallback) {
    RecordReader record = Parsed(RecordWriter("P").WriteInt64("level", 3).Finish(), "P");
    int32_t level = -1;
    EXPECT_FALSE(record.Read("level", level));
    EXPECT_EQ(level, -1);
    std::string error;
    EXPECT_EQ(record.ReadRecord("level", "Row", &error), nullptr);
    EXPECT_EQ(error, "field 'level' of record 'P' holds a int64, not a record");
    // Reuses `error`; the full comparison after it shows that the new message replaces the old
    // one.
    EXPECT_EQ(record.ReadRecord("missing", "Row", &error), nullptr);
    EXPECT_EQ(error, "field 'missing' of record 'P' is missing");
}

TEST(RecordRoundTripTest, ANestedRecordOfAnotherTypeIsRefused) {
    RecordWriter inner("Cell");
    RecordReader record = Parsed(RecordWriter("P").WriteRecord("cell", inner).Finish(), "P");
    std::string error;
    EXPECT_EQ(record.ReadRecord("cell", "Tower", &error), nullptr);
    EXPECT_EQ(error, "field 'cell' of record 'P' holds a record of type 'Cell', not 'Tower'");
    // The error argument is optional, and the refused call before didn't affect the field.
    EXPECT_NE(record.ReadRecord("cell", "Cell"), nullptr);
}

// The bytes are a whole, valid record, so the message doesn't have the "damaged record data"
// prefix that the damage tests demand.
TEST(RecordRoundTripTest, TheTopLevelTypeIsChecked) {
    RecordReader record;
    std::string error;
    EXPECT_FALSE(RecordReader::Parse(RecordWriter("Options").Finish(), "Progress", record, error));
    EXPECT_EQ(error, "expected a record of type 'Progress' but found 'Options'");
}

// A plain function pointer is enough because the lambdas below capture nothing.
struct BadField {
    const char* label;
    void (*write)(RecordWriter&);
};

void PrintTo(const BadField& field, std::ostream* out) { *out << field.label; }

class WriterRefusesTest : public ::testing::TestWithParam<BadField> {};

// Each case adds one faulty field after the good field "kept". The writer must turn not ok and log
// something, but Finish must still give a readable record with "kept" alone.
TEST_P(WriterRefusesTest, LeavesTheFieldOutAndSaysSo) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    // The engine's log takes ownership of the sink; this pointer only looks into it and depends on
    // the engine staying alive.
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    RecordWriter writer("P");
    writer.WriteInt32("kept", 1);
    GetParam().write(writer);
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(log->lines.empty());
    // What was written is still a valid record, without the refused field.
    RecordReader record = Parsed(writer.Finish(), "P");
    EXPECT_EQ(record.fields().size(), 1u);
    EXPECT_EQ(record.ValueOr<int32_t>("kept", 0), 1);
}

// Duplicate reuses the name "kept", which the test has already written as 1. The first value has
// to win, whatever the type of the second.
INSTANTIATE_TEST_SUITE_P(
    Fields, WriterRefusesTest,
    ::testing::Values(
        BadField{"EmptyName", [](RecordWriter& w) { w.WriteBool("", true); }},
        BadField{"LongName", [](RecordWriter& w) { w.WriteBool(std::string(256, 'n'), true); }},
        BadField{"Duplicate", [](RecordWriter& w) { w.WriteString("kept", "again"); }},
        BadField{"FaultyNested",
                 [](RecordWriter& w) {
                     // The empty type name makes the inner record itself faulty, although the
                     // field name "inner" is fine.
                     RecordWriter inner("");
                     w.WriteRecord("inner", inner);
                 }},
        BadField{"NoneNested",
                 [](RecordWriter& w) {
                     w.WriteValue("inner", std::shared_ptr<const RecordReader>());
                 }}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

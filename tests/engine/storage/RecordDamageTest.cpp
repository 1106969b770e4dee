/*
 * Checks that RecordReader::Parse refuses damaged bytes with an error that says where and why, and
 * that the deepest permitted nesting still reads. Raw spells out bytes by hand, since RecordWriter
 * leaves faulty fields out. DamageCases pairs such bytes with the message they must cause, and one
 * parameterized test runs through the pairs. Two further tests take their bytes from RecordWriter
 * instead, one cutting a good record at each length and one walking down 32 nested records. The
 * expected messages contain byte positions and counts, so a change to the layout or to a case's
 * bytes means working these numbers out again.
 */
#include <gtest/gtest.h>

#include "RecordTestData.h"
#include "engine/storage/ByteWriter.h"
#include "engine/storage/RecordReader.h"

using namespace qv;

namespace {

// Writes record bytes by hand, so a test can put any damage anywhere.
class Raw {
public:
    // Four bytes: the three letters and the version. The type name length therefore starts at byte
    // 4, the position the OnlyHeader case expects.
    Raw& Header(uint8_t version = 1) { return Text("QVR").U8(version); }
    Raw& U8(uint8_t value) { out_.WriteU8(value); return *this; }
    Raw& U32(uint32_t value) { out_.WriteU32(value); return *this; }
    Raw& Text(std::string_view text) { out_.WriteText(text); return *this; }
    // Writes the true length before the text, so the result is well formed. A case that needs a
    // wrong length calls U32 and Text itself: U32(100).Text("xyz") claims 100 bytes where 3
    // follow.
    Raw& Name(std::string_view name) { return U32(static_cast<uint32_t>(name.size())).Text(name); }
    // Writes only the name and the type tag; the caller adds the value. The cast lets through
    // numbers that have no enumerator, such as FieldType{13}.
    Raw& Field(std::string_view name, FieldType type) { return Name(name).U8(static_cast<uint8_t>(type)); }
    Raw& Bytes(const std::vector<uint8_t>& bytes) { out_.WriteBytes(bytes); return *this; }
    // The start of a record of type T with `fields` fields.
    Raw& Record(uint32_t fields, std::string_view type = "T") { return Name(type).U32(fields); }
    std::vector<uint8_t> Take() { return out_.Take(); }

private:
    ByteWriter out_;
};

// The label becomes part of the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
struct DamageCase {
    std::string label;
    std::vector<uint8_t> bytes;
    // Only a part of the message: the test searches for it, so a case may leave out the position
    // when that isn't its point.
    std::string expectedError;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would print the struct
// as raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.label; }

// Builds a chain of exactly `depth` records from the inside out, the outermost counting as level
// 1. Nested(1) is the leaf alone; Nested(3) is Level, Level, Leaf, each reached through the field
// "inner" of the one around it.
std::vector<uint8_t> Nested(int depth) {
    RecordWriter record("Leaf");
    record.WriteBool("end", true);
    for (int i = 1; i < depth; ++i) {
        RecordWriter outer("Level");
        outer.WriteRecord("inner", record);
        record = outer;
    }
    return record.Finish();
}

// The record itself stays whole. Its field count says where it ends, so only a check for bytes
// left after the last field can notice the extra one.
std::vector<uint8_t> WithTrailingByte() {
    std::vector<uint8_t> bytes = EveryTypeRecord().Finish();
    bytes.push_back(0);
    return bytes;
}

std::vector<DamageCase> DamageCases() {
    const auto Int32 = FieldType::Int32;
    // A type name length (4), "Cell" (4) and a field count (4). Nested records have no header of
    // their own. The nested cases put a stated length of 11, 13 or 14 before these 12 bytes to
    // make it cut the record short, overrun the data or leave slack.
    std::vector<uint8_t> innerRecord = Raw().Record(0, "Cell").Take(); // 12 bytes
    // Positions follow from the layout. The header takes 4 bytes and Record with type "T" takes 4
    // + 1 + 4 = 9, so the first field starts at byte 13. A field named "a" has its tag at 13 + 4 +
    // 1 = 18. With an Int32 value it ends at 18 + 1 + 4 = 23, where DuplicateField expects the
    // second "a" to be reported. Counts are held against the bytes left: three strings need at
    // least 3 * 4 = 12 bytes for their lengths, so HugeStringList fails with 8.
    return {
        {"Empty", {}, "at byte 0: too short to be record data (0 bytes)"},
        {"OtherMagic", Raw().Text("QVX").U8(1).Record(0).Take(),
         "at byte 0: not record data: it does not start with \"QVR\""},
        {"JsonInstead", Raw().Text("{\"level\": 1}").Take(), "does not start with \"QVR\""},
        {"NoVersion", Raw().Text("QVR").Take(), "the data ends inside the format version"},
        {"NewerVersion", Raw().Header(2).Record(0).Take(),
         "at byte 3: record format version 2 is not supported (this build reads version 1)"},
        {"OnlyHeader", Raw().Header().Take(),
         "at byte 4: the data ends inside the record type name length (0 bytes left)"},
        {"HugeTypeName", Raw().Header().U32(0xffffffff).Text("T").Take(),
         "at byte 4: record type name length 4294967295 is more than the 1 bytes left can hold"},
        {"EmptyTypeName", Raw().Header().Name("").U32(0).Take(), "the record type name is empty"},
        {"LongTypeName", Raw().Header().Record(0, std::string(256, 't')).Take(),
         "the record type name is 256 bytes long, more than the 255 allowed"},
        {"NoFieldCount", Raw().Header().Name("T").Take(),
         "the data ends inside the field count of record 'T'"},
        {"HugeFieldCount", Raw().Header().Record(1000000).Field("a", FieldType::Bool).U8(1).Take(),
         "field count of record 'T' 1000000 is more than the 7 bytes left can hold"},
        {"HugeFieldName",
         Raw().Header().Record(2).Field("a", FieldType::Bool).U8(1).U32(100).Text("xyz").Take(),
         "field name length 100 is more than the 3 bytes left can hold"},
        {"EmptyFieldName", Raw().Header().Record(1).Field("", Int32).U32(1).Take(),
         "the field name is empty"},
        {"TagZero", Raw().Header().Record(1).Field("a", FieldType{0}).U32(1).Take(),
         "at byte 18: field 'a' has the unknown type tag 0x00"},
        {"TagPastTheLast", Raw().Header().Record(1).Field("a", FieldType{13}).U32(1).Take(),
         "field 'a' has the unknown type tag 0x0d"},
        {"NoTag", Raw().Header().Record(1).Name("abc").Take(),
         "the data ends inside the type tag of field 'abc'"},
        {"BoolTwo", Raw().Header().Record(1).Field("on", FieldType::Bool).U8(2).Take(),
         "at byte 20: field 'on' holds the bool value 2, which is neither 0 nor 1"},
        {"ShortInt32", Raw().Header().Record(1).Field("n", Int32).U8(1).U8(2).Take(),
         "the data ends inside the value of field 'n' (2 bytes left)"},
        {"ShortInt64", Raw().Header().Record(1).Field("n", FieldType::Int64).U32(1).Take(),
         "the data ends inside the value of field 'n' (4 bytes left)"},
        {"ShortDouble", Raw().Header().Record(1).Field("d", FieldType::Double).U8(0).Take(),
         "the data ends inside the value of field 'd' (1 bytes left)"},
        {"HugeString", Raw().Header().Record(1).Field("s", FieldType::String).U32(0x7fffffff).Text("abc").Take(),
         "length of a text in field 's' 2147483647 is more than the 3 bytes left can hold"},
        {"ShortBytes", Raw().Header().Record(1).Field("b", FieldType::Bytes).U32(5).Text("abcd").Take(),
         "length of field 'b' 5 is more than the 4 bytes left can hold"},
        {"HugeIntList", Raw().Header().Record(1).Field("l", FieldType::Int32List).U32(2).U32(1).Take(),
         "item count of field 'l' 2 is more than the 4 bytes left can hold"},
        {"HugeFloatList", Raw().Header().Record(1).Field("l", FieldType::FloatList).U32(0xffffffff).Take(),
         "item count of field 'l' 4294967295 is more than the 0 bytes left can hold"},
        {"BoolListThree", Raw().Header().Record(1).Field("l", FieldType::BoolList).U32(2).U8(1).U8(3).Take(),
         "field 'l' holds the bool value 3"},
        {"HugeStringList", Raw().Header().Record(1).Field("l", FieldType::StringList).U32(3).U32(0).U32(0).Take(),
         "item count of field 'l' 3 is more than the 8 bytes left can hold"},
        {"ShortStringInList",
         Raw().Header().Record(1).Field("l", FieldType::StringList).U32(2).Name("ok").U32(9).Text("no").Take(),
         "length of a text in field 'l' 9 is more than the 2 bytes left can hold"},
        {"DuplicateField",
         Raw().Header().Record(2).Field("a", Int32).U32(1).Field("a", FieldType::Bool).U8(0).Take(),
         "at byte 23: field 'a' appears twice in record 'T'"},
        {"DuplicateInNested",
         Raw().Header().Record(1).Field("r", FieldType::Record).U32(32).Record(2, "Cell")
             .Field("x", Int32).U32(1).Field("x", Int32).U32(2).Take(),
         "field 'x' appears twice in record 'Cell'"},
        {"TrailingGarbage", WithTrailingByte(), "1 bytes of garbage follow the record"},
        {"NestedLongerThanData",
         Raw().Header().Record(1).Field("r", FieldType::Record).U32(13).Bytes(innerRecord).Take(),
         "length of the record in field 'r' 13 is more than the 12 bytes left can hold"},
        {"NestedTooShortForARecord",
         Raw().Header().Record(1).Field("r", FieldType::Record).U32(8).U32(1).U32(0).Take(),
         "the record in field 'r' is 8 bytes long, too short for a record"},
        {"NestedCutShort",
         Raw().Header().Record(2).Field("r", FieldType::Record).U32(11).Bytes(innerRecord)
             .Field("b", FieldType::Bool).U8(1).Take(),
         "the data ends inside the field count of record 'Cell' (3 bytes left)"},
        {"NestedWithSlack",
         Raw().Header().Record(1).Field("r", FieldType::Record).U32(14).Bytes(innerRecord).U8(0).U8(0).Take(),
         "the record in field 'r' ends 2 bytes before its stated length"},
        {"NestedTooDeep", Nested(33), "field 'inner' nests records deeper than 32 levels"},
    };
}

class RecordDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Parse gets a new reader, so the type name can be non-empty afterwards only if the refused parse
// filled something in.
TEST_P(RecordDamageTest, IsRefusedWithAReason) {
    RecordReader record;
    std::string error;
    EXPECT_FALSE(RecordReader::Parse(GetParam().bytes, record, error));
    EXPECT_NE(error.find(GetParam().expectedError), std::string::npos)
        << "error was: " << error;
    // rfind with position 0 matches only at the very start, so this demands the common prefix and
    // not just its presence somewhere.
    EXPECT_EQ(error.rfind("damaged record data at byte ", 0), 0u) << error;
    EXPECT_TRUE(record.typeName().empty()) << "a refused parse must not fill the record";
}

// The label alone names a test, which gives names such as
// Cases/RecordDamageTest.IsRefusedWithAReason/TagZero.
INSTANTIATE_TEST_SUITE_P(Cases, RecordDamageTest, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return info.param.label; });

// Runs from no bytes up to one byte short of the whole record. As the record holds all field
// types, the cuts fall inside each kind of value, and no shorter prefix may pass for a complete
// record.
TEST(RecordDamageTest, EveryTruncationIsRefused) {
    std::vector<uint8_t> bytes = EveryTypeRecord().Finish();
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size));
        RecordReader record;
        std::string error;
        EXPECT_FALSE(RecordReader::Parse(cut, record, error)) << "cut to " << size << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

// Guards the other side of the limit that the NestedTooDeep case crosses with 33 records, so the
// two tests together pin it at exactly 32.
TEST(RecordDamageTest, NestingUpToTheLimitIsAccepted) {
    RecordReader record;
    std::string error;
    ASSERT_TRUE(RecordReader::Parse(Nested(32), record, error)) << error;
    // Points into `record` from the first ReadRecord on, so `record` has to outlive the walk.
    const RecordReader* level = &record;
    // The outermost record is level 1, so 31 steps lead to level 32. The last step, i == 31,
    // reaches the leaf, whose type name differs from the others.
    for (int i = 1; i < 32; ++i) {
        level = level->ReadRecord("inner", i == 31 ? "Leaf" : "Level", &error);
        ASSERT_NE(level, nullptr) << error;
    }
    EXPECT_TRUE(level->ValueOr("end", false));
}

} // namespace

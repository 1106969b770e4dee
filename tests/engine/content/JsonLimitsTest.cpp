/*
 * Checks the size and nesting limits put on JSON text. A table of short texts drives the depth
 * count through Check; the other tests add the size limit, reading from disk, and the content
 * reader that puts the file's name before the error. Refusals are compared with their exact
 * message, byte offset included, so rewording an error means changing the strings here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/JsonFile.h"
#include "engine/content/JsonLimits.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

using namespace qv;
using qv::test::TempFolder;

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct NestingCase {
    const char* name;
    std::string text;
    bool comments;
    // An accepted text must also leave the error empty, since the test compares the two strings
    // whatever Check returns.
    std::string error; // empty: accepted
};

// gtest finds this through the type's own namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.name; }

class JsonNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNestingTest, IsCountedOutsideStringsAndComments) {
    const NestingCase& c = GetParam();
    JsonLimits limits{.maxBytes = 1000, .maxDepth = 4, .comments = c.comments};
    std::string error;
    EXPECT_EQ(limits.Check(c.text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
}

// Offsets count from 0. In ObjectsAndArraysOneDeeper the openers stand at bytes 0, 6, 7, 13 and
// 14, so the fifth is refused at 14. With comments off, the openers at 0, 5, 6, 7 and 8 all count,
// hence byte 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNestingTest,
    ::testing::Values(
        NestingCase{"AtTheLimit", Nested(4), false, ""},
        NestingCase{"OneDeeper", Nested(5), false, "is nested deeper than 4 arrays and objects (at byte 4)"},
        NestingCase{"ObjectsAndArraysTogether", R"({"a": [{"b": [1]}]})", false, ""},
        NestingCase{"ObjectsAndArraysOneDeeper", R"({"a": [{"b": [[1]]}]})", false,
                    "is nested deeper than 4 arrays and objects (at byte 14)"},
        NestingCase{"SiblingsDoNotAddUp", "[" + Nested(3) + "," + Nested(3) + "," + Nested(3) + "]", false, ""},
        NestingCase{"BracketsInAString", R"([["[[[[[[", "\"[[[[", "\\"], 1])", false, ""},
        NestingCase{"BracketsInComments", "[ // [[[[[[\n [ /* [[[[[[ */ 1 ] ]", true, ""},
        NestingCase{"CommentsOffCountEverything", "[ // [[[[[[\n 1 ]", false,
                    "is nested deeper than 4 arrays and objects (at byte 8)"},
        NestingCase{"UnclosedStringOrCommentEndsTheScan", "[\"[[[[[[[", false, ""},
        NestingCase{"StrayClosersDoNotGoNegative", "]]]]]]" + Nested(4), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonLimitsTest, TextOverTheSizeLimitIsRefusedBeforeItsNesting) {
    JsonLimits limits{.maxBytes = 8, .maxDepth = 2};
    std::string error;
    EXPECT_FALSE(limits.Check("[1, 2, 3]", error)) << "nine bytes";
    EXPECT_EQ(error, "is larger than the 8 bytes allowed");
    EXPECT_TRUE(limits.Check("[[1, 2]]", error)) << error;
    // Eighteen bytes and nine levels break both limits; the message shows that size is tested
    // first.
    EXPECT_FALSE(limits.Check(Nested(9), error));
    EXPECT_EQ(error, "is larger than the 8 bytes allowed");
}

TEST(JsonLimitsTest, AFileOverTheLimitIsRefusedAndOneAtItIsReadWhole) {
    TempFolder temp("qv-json-limits");
    JsonLimits limits{.maxBytes = 100};
    // Spaces alone make no JSON document, so ReadFile goes by size and leaves the syntax to
    // others.
    TempFolder::WriteText(temp / "at.json", std::string(100, ' '));
    TempFolder::WriteText(temp / "over.json", std::string(101, ' '));
    std::string text, error;
    EXPECT_TRUE(limits.ReadFile(temp / "at.json", text, error)) << error;
    EXPECT_EQ(text.size(), 100u);
    EXPECT_FALSE(limits.ReadFile(temp / "over.json", text, error));
    EXPECT_EQ(error, "is larger than the 100 bytes allowed");
    EXPECT_FALSE(limits.ReadFile(temp / "missing.json", text, error));
    EXPECT_EQ(error, "can't be read");
}

TEST(JsonLimitsTest, AContentFileNestedTooDeepIsRefusedWithItsName) {
    TempFolder temp("qv-json-limits");
    std::string path = temp / "deep.json";
    // The '{' is level 1 and the first '[' sits at byte 12, so level 65 is the 64th '[', at 12 +
    // 63 = 75.
    TempFolder::WriteText(path, "{\"objects\": " + Nested(200000) + "}");
    nlohmann::json json;
    ContentError error;
    EXPECT_FALSE(JsonFile::Read(path, "scenes/deep.json", json, error));
    EXPECT_EQ(error.Text(), "scenes/deep.json: is nested deeper than 64 arrays and objects (at byte 75)");
}

} // namespace

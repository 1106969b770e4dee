/*
 * Checks that values written in content files arrive in components, and that bad values are
 * refused. The fixture tests instantiate a template by name, so a value passes through the library
 * and the reader function registered for its component before the test sees it. The color and
 * integer tests need no engine and call ValueParser directly. Errors caught by the fixture's log
 * are printed when an object could not be made.
 */
#include "ContentTestSupport.h"

using namespace qv;
using namespace qv::testing;

namespace {

using FieldRoundTripTest = ContentTest;

TEST_F(FieldRoundTripTest, EveryFieldKindReachesTheComponent) {
    GameObject* object = library.Instantiate("gadget-all");
    ASSERT_NE(object, nullptr) << ::testing::PrintToString(Errors());
    Gadget* g = object->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);

    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->count, -7);
    EXPECT_EQ(g->level, 200);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_DOUBLE_EQ(g->precise, 0.125);
    EXPECT_EQ(g->label, "tower");
    EXPECT_EQ(g->offset, Vec2(1, 2));
    EXPECT_EQ(g->point, Vec3(3, 4, 5));
    EXPECT_EQ(g->tint, Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(g->mood, Mood::Sleepy);
    EXPECT_EQ(g->counts, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(g->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(g->words, (std::vector<std::string>{"a", "bee"}));
    EXPECT_EQ(g->steps, (std::vector<Vec2>{{0, 1}, {2, 3}}));
    EXPECT_EQ(g->path, (std::vector<Vec3>{{1, 2, 3}}));
    EXPECT_EQ(g->palette, (std::vector<Color>{Color::FromRgba8(255, 0, 0), Color::FromRgba8(0, 255, 0, 128),
                                              Color(0, 0, 1, 1)}));
    EXPECT_EQ(g->moods, (std::vector<Mood>{Mood::Cross, Mood::Calm}));
    // Assets are compared by address: the component must point at the fixture's own sprites, not
    // at copies. The sprites vector must therefore not grow or be replaced once the components are
    // registered.
    EXPECT_EQ(g->icon, &sprites[1]);
    // Found through the resolver passed to ReadAsset itself, where icon uses the one registered
    // for the asset kind.
    EXPECT_EQ(g->badge, &sprites[0]);
    ASSERT_NE(g->spawn, nullptr);
    EXPECT_EQ(g->spawn->name, "Spark");
    ASSERT_EQ(g->spawns.size(), 2u);
    EXPECT_EQ(g->spawns[0], g->spawn) << "a template is read once and shared";
    EXPECT_EQ(g->spawns[1]->name, "puff") << "a file without a name is named after the template";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FieldRoundTripTest, NameTagAndTransformComeFromTheFile) {
    GameObject* object = library.Instantiate("gadget-all");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name, "Everything");
    EXPECT_EQ(object->tag, "Toy");
    const Transform& t = object->transform();
    EXPECT_EQ(t.localPosition(), Vec3(1.5f, -2, 0));
    // Angles are compared with a small tolerance, position and scale with plain equality.
    EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(t.localScale(), Vec3(2, 3, 1));
}

TEST_F(FieldRoundTripTest, TransformsTakeShortAndLongForms) {
    GameObject* root = library.Instantiate("transforms");
    ASSERT_NE(root, nullptr) << ::testing::PrintToString(Errors());
    struct Case {
        const char* child;
        Vec3 position, rotation, scale;
    };
    // Flat ends up with z at 0 in its position, 1 in its scale, and a turn about z alone; Deep
    // sets all nine numbers; Even has one scale on all axes; Plain must come out as the identity.
    const Case cases[] = {
        {"Flat", {1, 2, 0}, {0, 0, 45}, {2, 3, 1}},
        {"Deep", {1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
        {"Even", {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"Plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Names the child in a failure message, since all four cases share the lines below.
        SCOPED_TRACE(c.child);
        const Transform& t = root->FindChild(c.child)->transform();
        EXPECT_EQ(t.localPosition(), c.position);
        Vec3 angles = t.localEulerAngles();
        EXPECT_NEAR(angles.x, c.rotation.x, 1e-3);
        EXPECT_NEAR(angles.y, c.rotation.y, 1e-3);
        EXPECT_NEAR(angles.z, c.rotation.z, 1e-3);
        EXPECT_EQ(t.localScale(), c.scale);
    }
}

TEST_F(FieldRoundTripTest, AbsentFieldsKeepDefaultsAndEachInstanceGetsItsOwnValues) {
    GameObject* first = library.Instantiate("gadget-some");
    GameObject* second = library.Instantiate("gadget-some");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Gadget* a = first->GetComponent<Gadget>();
    Gadget* b = second->GetComponent<Gadget>();
    EXPECT_EQ(a->count, 3);
    // "unset" is the default in Gadget, so the reader must leave a field alone when the file does
    // not give it.
    EXPECT_EQ(a->label, "unset");
    EXPECT_FALSE(a->enabled()) << "\"enabled\": false is kept";
    // Changing one instance shows that the two do not share values, though they come from the same
    // template.
    a->count = 10;
    EXPECT_EQ(b->count, 3);
}

TEST_F(FieldRoundTripTest, AComponentMayOptOutOfUnknownFieldChecks) {
    GameObject* object = library.Instantiate("loose");
    ASSERT_NE(object, nullptr) << ::testing::PrintToString(Errors());
    // Loose calls AllowUnknownFields, so extra fields in its file must not stop the object from
    // being made, and the known one must still be read.
    EXPECT_EQ(object->GetComponent<Loose>()->known, 4);
}

// One JSON value and what should come of it; expected counts only where ok is true.
struct ValueCase {
    const char* json;
    bool ok;
    Color expected;
};

TEST(ColorValueTest, ListsAndHexCodesAreReadAndBadOnesRefused) {
    // Hex codes need the "#" and give bytes, in either letter case, while lists hold 3 or 4
    // numbers from 0 to 1, so 255 is refused there. In both forms a missing alpha means opaque.
    const ValueCase cases[] = {
        {R"("#102030")", true, Color::FromRgba8(0x10, 0x20, 0x30)},
        {R"("#A0b0C0ff")", true, Color::FromRgba8(0xa0, 0xb0, 0xc0, 0xff)},
        {R"([1, 0, 0])", true, Color(1, 0, 0, 1)},
        {R"([0, 0, 0, 0])", true, Color(0, 0, 0, 0)},
        {R"("#12345")", false, {}},
        {R"("#zz0000")", false, {}},
        {R"("102030")", false, {}},
        {R"([255, 0, 0])", false, {}},
        {R"([1, 0])", false, {}},
        {R"([1, 0, 0, 1, 1])", false, {}},
        {R"(["1", 0, 0])", false, {}},
    };
    for (const ValueCase& c : cases) {
        // A grey that no case expects, so a parse that reports success without writing the color
        // still fails.
        Color out{0.3f, 0.3f, 0.3f, 0.3f};
        ParseFailure failure;
        bool ok = ValueParser::Parse(nlohmann::json::parse(c.json), out, failure);
        EXPECT_EQ(ok, c.ok) << c.json;
        if (c.ok) EXPECT_EQ(out, c.expected) << c.json;
        else EXPECT_FALSE(failure.message.empty()) << c.json;
    }
}

TEST(IntegerValueTest, NarrowIntegersRefuseValuesTheyCannotHold) {
    uint8_t small = 0;
    int8_t tiny = 0;
    ParseFailure failure;
    EXPECT_TRUE(ValueParser::Parse(nlohmann::json(255), small, failure));
    EXPECT_EQ(small, 255);
    // One past either end of 0 to 255 must be refused, not wrapped round to 0 or 255.
    EXPECT_FALSE(ValueParser::Parse(nlohmann::json(256), small, failure));
    EXPECT_FALSE(ValueParser::Parse(nlohmann::json(-1), small, failure));
    EXPECT_TRUE(ValueParser::Parse(nlohmann::json(-128), tiny, failure));
    EXPECT_FALSE(ValueParser::Parse(nlohmann::json(2.5), tiny, failure));
    // The same failure object serves all the calls, so this is the message of the last one: 2.5 is
    // refused for its fraction, not for its size.
    EXPECT_EQ(failure.message, "expected an integer");
}

} // namespace

/*
 * Feeds hand-written JSON to the controller and timeline readers and checks what comes back. A
 * refused file gives a null result, and the reader then holds the reason in error(), as a JSON
 * pointer to the faulty place and a message. The refusal tests walk tables of such files, one
 * fault to a row, while the other tests read valid files and check defaults, indices and derived
 * lengths. Parsing happens before Read, so the texts must be valid JSON and only their content is
 * at fault.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/anim/TimelineReader.h"

namespace qv {
namespace {

// One row of a refusal table. The pointer must match in full, while the message only has to occur
// somewhere in the reader's text; what labels the row in failure output.
struct BadFile {
    const char* what;
    const char* json;
    const char* pointer;
    const char* message; // a part of it
};

TEST(AnimationReaderTest, BrokenControllersAreRefusedWithTheirPath) {
    // Array positions in the pointers count from 0, so a duplicate is reported at the later entry:
    // /parameters/1/name is the second "p". The frame event row has a clip of one frame, for which
    // the message allows frames 0 to 1. An event may thus sit on the end of the clip, and 2 is the
    // first value refused.
    const BadFile cases[] = {
        {"no states", R"({"clips": []})", "/states", "missing"},
        {"unknown top-level field", R"({"states": [{"name": "a"}], "colour": 1})", "/colour", "unknown field"},
        {"bad parameter type", R"({"parameters": [{"name": "p", "type": "text"}], "states": []})",
         "/parameters/0/type", "expected one of"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "p", "type": "int"}, {"name": "p", "type": "bool"}], "states": []})",
         "/parameters/1/name", "exists already"},
        {"unknown sprite", R"({"clips": [{"name": "c", "frames": ["ok", "missing_one"]}], "states": []})",
         "/clips/0/frames/1", "no sprite named 'missing_one'"},
        {"zero frame rate", R"({"clips": [{"name": "c", "frames": ["a"], "frameRate": 0}], "states": []})",
         "/clips/0/frameRate", "above 0"},
        {"event past the last frame",
         R"({"clips": [{"name": "c", "frames": ["a"], "events": [{"frame": 2, "function": "F"}]}], "states": []})",
         "/clips/0/events/0/frame", "frames 0 to 1"},
        {"event time outside the clip",
         R"({"clips": [{"name": "c", "frames": ["a"], "events": [{"time": 1.5, "function": "F"}]}], "states": []})",
         "/clips/0/events/0/time", "from 0 to 1"},
        {"state with an unknown clip", R"({"states": [{"name": "a", "clip": "none"}]})", "/states/0/clip",
         "no clip named 'none'"},
        {"duplicate state", R"({"states": [{"name": "a"}, {"name": "a"}]})", "/states/1/name", "exists already"},
        {"unknown default state", R"({"defaultState": "b", "states": [{"name": "a"}]})", "/defaultState",
         "no state named 'b'"},
        {"transition to nowhere", R"({"states": [{"name": "a", "transitions": [{"to": "b", "exitTime": 1}]}]})",
         "/states/0/transitions/0/to", "no state named 'b'"},
        {"transition that always fires", R"({"states": [{"name": "a", "transitions": [{"to": "a"}]}]})",
         "/states/0/transitions/0", "conditions or an exit time"},
        {"condition on an unknown parameter",
         R"({"states": [{"name": "a"}], "anyState": [{"to": "a", "conditions": [{"parameter": "q"}]}]})",
         "/anyState/0/conditions/0/parameter", "no parameter named 'q'"},
        {"comparison of a trigger",
         R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "a"}],
             "anyState": [{"to": "a", "conditions": [{"parameter": "t", "mode": "greater", "value": 1}]}]})",
         "/anyState/0/conditions/0/mode", "does not apply"},
        {"comparison without a value",
         R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "a"}],
             "anyState": [{"to": "a", "conditions": [{"parameter": "f", "mode": "less"}]}]})",
         "/anyState/0/conditions/0/value", "missing"},
        {"layer without a name", R"({"layers": [{"states": []}]})", "/layers/0/name", "missing"},
        {"override of an unknown base", R"({"base": "ghost", "clips": []})", "/base",
         "no animator controller named 'ghost'"},
    };
    test::TestSprites sprites;
    for (const BadFile& c : cases) {
        // A new reader for each row keeps one row's error from being taken for the next one's. The
        // base lookup finds nothing for any name, which is what the "ghost" row relies on; the
        // other rows name no base.
        AnimatorControllerReader reader("animators/x.json", sprites.Lookup(),
                                        [](const std::string&) { return nullptr; });
        // The checks in this loop are EXPECT, not ASSERT, so a failing row does not hide the rows
        // after it.
        EXPECT_EQ(reader.Read(nlohmann::json::parse(c.json), "x"), nullptr) << c.what;
        EXPECT_EQ(reader.error().file, "animators/x.json") << c.what;
        EXPECT_EQ(reader.error().pointer, c.pointer) << c.what << ": " << reader.error().Text();
        // Searching for a part lets the rest of the wording change without touching the table.
        EXPECT_NE(reader.error().message.find(c.message), std::string::npos) << c.what << ": " << reader.error().Text();
    }
}

// An override swaps clips in an existing machine, so a clip name that the base lacks is refused.
// Here the base has "idle" and the skin brings "run".
TEST(AnimationReaderTest, OverrideMayOnlyReplaceClipsTheBaseHas) {
    test::TestSprites sprites;
    auto base = test::ReadController(sprites, R"({"clips": [{"name": "idle", "frames": ["a"]}],
                                                  "states": [{"name": "idle"}]})");
    // This lookup returns the base for whatever name it is asked, so "b" resolves and the reader
    // gets as far as comparing clips.
    AnimatorControllerReader reader("animators/skin.json", sprites.Lookup(),
                                    [&](const std::string&) { return base; });
    EXPECT_EQ(reader.Read(nlohmann::json::parse(R"({"base": "b", "clips": [{"name": "run", "frames": ["a"]}]})"),
                          "skin"),
              nullptr);
    // An unknown base also gives null; only the message tells that refusal from this one.
    EXPECT_NE(reader.error().message.find("no clip 'run'"), std::string::npos) << reader.error().Text();
}

TEST(AnimationReaderTest, LayersAndDefaultsAreRead) {
    test::TestSprites sprites;
    // Clip "a" lists its frames, while "b" names a single sprite, "strip", and takes its frames
    // from that. Layer "Face" gives its state an explicit clip, since no clip is called "blink".
    auto controller = test::ReadController(sprites, R"({
        "parameters": [{"name": "n", "type": "int", "default": 4}, {"name": "on", "type": "bool", "default": true}],
        "clips": [{"name": "a", "frames": ["a0"]}, {"name": "b", "sprite": "strip", "frameRate": 5}],
        "layers": [
          {"name": "Body", "defaultState": "b", "states": [{"name": "a"}, {"name": "b", "speed": 2}]},
          {"name": "Face", "states": [{"name": "blink", "clip": "a",
                                       "transitions": [{"to": "blink", "exitTime": 0.5, "canTransitionToSelf": true}]}]}
        ]})");
    ASSERT_NE(controller, nullptr);
    // A reference into the controller, so the controller must stay alive while m is used.
    const AnimatorStateMachine& m = controller->machine();
    // ASSERT stops the test here on a wrong count, before the lines below index into the list.
    ASSERT_EQ(m.layers.size(), 2u);
    // The default state is kept as an index into the layer's states, not as a name: "b" is the
    // second entry, so 1.
    EXPECT_EQ(m.layers[0].defaultState, 1);
    EXPECT_EQ(m.layers[0].states[0].clip, "a") << "a state plays the clip of its own name";
    EXPECT_FLOAT_EQ(m.layers[0].states[1].speed, 2.0f);
    EXPECT_EQ(m.layers[1].states[0].clip, "a");
    ASSERT_EQ(m.layers[1].states[0].transitions.size(), 1u);
    EXPECT_TRUE(m.layers[1].states[0].transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(m.layers[1].states[0].transitions[0].exitTime, 0.5f);
    // The test's "strip" sprite yields 3 frames. At 5 frames a second that makes 3 / 5 = 0.6 s,
    // the length checked next.
    EXPECT_EQ(controller->FindClip("b")->frames.size(), 3u);
    EXPECT_FLOAT_EQ(controller->FindClip("b")->length(), 0.6f);
    ASSERT_EQ(m.parameters.size(), 2u);
    // Defaults of all kinds are compared as numbers: the int 4 stays 4 and the bool true becomes
    // 1.
    EXPECT_EQ(m.parameters[0].defaultValue, 4);
    EXPECT_EQ(m.parameters[1].defaultValue, 1);
}

TEST(AnimationReaderTest, BrokenTimelinesAreRefusedWithTheirPath) {
    // When start and end are each valid but wrong together, the pointer names the clip,
    // /tracks/0/clips/0, and neither field. An unknown field is named itself, as with
    // /tracks/0/clips/0/fade.
    const BadFile cases[] = {
        {"no tracks", R"({"duration": 1})", "/tracks", "missing"},
        {"negative duration", R"({"duration": -1, "tracks": []})", "/duration", "negative"},
        {"bad wrap", R"({"wrap": "bounce", "tracks": []})", "/wrap", "expected one of"},
        {"clip ending before it starts", R"({"tracks": [{"name": "t", "clips": [{"start": 2, "end": 1}]}]})",
         "/tracks/0/clips/0", "start < end"},
        {"bad post-playback", R"({"tracks": [{"name": "t", "postPlayback": "gone", "clips": []}]})",
         "/tracks/0/postPlayback", "expected one of"},
        {"duplicate track", R"({"tracks": [{"name": "t", "clips": []}, {"name": "t", "clips": []}]})",
         "/tracks/1/name", "exists already"},
        {"unknown clip field", R"({"tracks": [{"name": "t", "clips": [{"start": 0, "end": 1, "fade": 1}]}]})",
         "/tracks/0/clips/0/fade", "unknown field"},
    };
    for (const BadFile& c : cases) {
        // Unlike the controller reader, this one takes no sprite or base lookup, so its rows
        // depend on the JSON alone.
        TimelineReader reader("timelines/x.json");
        EXPECT_EQ(reader.Read(nlohmann::json::parse(c.json), "x"), nullptr) << c.what;
        EXPECT_EQ(reader.error().pointer, c.pointer) << c.what << ": " << reader.error().Text();
        EXPECT_NE(reader.error().message.find(c.message), std::string::npos) << c.what << ": " << reader.error().Text();
    }
}

TEST(AnimationReaderTest, TimelineDurationDefaultsToTheLastClipEnd) {
    TimelineReader reader("timelines/x.json");
    // The file gives no duration. The clips end at 1, 4.5 and 2, and the greatest end over all
    // tracks counts, not the end of the last track listed, so the result is 4.5.
    auto timeline = reader.Read(nlohmann::json::parse(R"({"wrap": "loop", "tracks": [
        {"name": "a", "clips": [{"start": 0, "end": 1}, {"start": 3, "end": 4.5}]},
        {"name": "b", "clips": [{"start": 1, "end": 2}]}]})"), "x");
    ASSERT_NE(timeline, nullptr) << reader.error().Text();
    EXPECT_DOUBLE_EQ(timeline->duration(), 4.5);
    EXPECT_EQ(timeline->wrap, TimelineWrap::Loop);
}

} // namespace
} // namespace qv

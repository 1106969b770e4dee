#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/PersistentFolder.h"
#include "game/controls/ControlBindings.h"
#include "tests/game/input/InputTestKit.h"
#include "tests/support/TempFolder.h"

namespace {

using Operation = ControlBindings::Operation;

TEST(ControlBindings, WhatIsSavedReadsBackTheSame) {
    ControlBindings b = ControlBindings::Defaults();
    b.Rebind(Operation::Place, SDLK_SPACE);
    // X was the hint's: the hint is left with no button, and that is kept too.
    b.Rebind(Operation::Back, SDL_CONTROLLER_BUTTON_X);
    qv::test::TempFolder temp{"qv-controls"};
    qv::PersistentFolder folder(temp.path());
    std::string error;
    ASSERT_TRUE(b.Save(folder, error)) << error;
    EXPECT_EQ(ControlBindings::Load(folder), b);
}

TEST(ControlBindings, ARebindTakesTheKeyOffTheOperationThatHadIt) {
    ControlBindings b = ControlBindings::Defaults();
    b.Rebind(Operation::Place, SDLK_w); // W moved up before
    EXPECT_EQ(b.KeysOf(Operation::Place), std::vector<SDL_Keycode>{SDLK_w});
    EXPECT_EQ(b.KeysOf(Operation::Up), std::vector<SDL_Keycode>{SDLK_UP});
    b.Rebind(Operation::Options, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(b.ButtonsOf(Operation::Place).empty());
    // The directions keep the stick and the d-pad: they take no buttons.
    b.Rebind(Operation::Up, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(b.ButtonsOf(Operation::Up).empty());
}

TEST(ControlBindings, ABrokenFileIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"keys\": ", "not valid JSON"},
        {"[1, 2]", "one object"},
        {"{\"mouse\": {}}", "unknown entry \"mouse\""},
        {"{\"keys\": [\"Return\"]}", "\"keys\" must be an object"},
        {"{\"keys\": {\"jump\": [\"Space\"]}}", "unknown operation \"keys.jump\""},
        {"{\"keys\": {\"place\": \"Return\"}}", "\"keys.place\" must be a list of names"},
        {"{\"keys\": {\"place\": [\"NoSuchKey\"]}}", "\"keys.place\" names no key NoSuchKey"},
        {"{\"keys\": {\"place\": [13]}}", "\"keys.place\" names no key 13"},
        {"{\"keys\": {\"place\": [\"W\"]}}", "the key W is bound to both \"place\" and \"up\""},
        {"{\"controller\": {\"place\": [\"dpup\"]}}", "no controller button that can be bound: dpup"},
        {"{\"controller\": {\"up\": [\"a\"]}}", "\"controller.up\" cannot be bound"},
        {"{\"controller\": {\"options\": [\"a\"]}}", "the controller button A is bound to both \"place\" and \"options\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ControlBindings::FromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(ControlBindings, OperationsTheFileLeavesOutKeepTheirDefaults) {
    std::string error;
    auto b = ControlBindings::FromJson("{\"keys\": {\"place\": [\"Space\", \"Keypad Enter\"]}}", error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->KeysOf(Operation::Place), (std::vector<SDL_Keycode>{SDLK_SPACE, SDLK_KP_ENTER}));
    EXPECT_EQ(b->KeysOf(Operation::Back), ControlBindings::Defaults().KeysOf(Operation::Back));
    EXPECT_EQ(b->ButtonsOf(Operation::Place), ControlBindings::Defaults().ButtonsOf(Operation::Place));
}

bool HasLine(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

TEST(ControlBindings, TheGamePlaysWithTheKeysAndButtonsOfTheFile) {
    const char* file = R"({"keys": {"place": ["Space"], "left": ["J"], "right": ["L"]},
                           "controller": {"place": ["leftshoulder"], "back": ["a"]}})";
    InputSession s("LVL1.json", {.dataFiles = {{"controls.json", file}}});
    VirtualPad pad;
    s.Frame();
    s.PressKey(SDLK_l); // takes the tower
    s.PressKey(SDLK_l);
    s.PressKey(SDLK_RIGHT); // no longer bound
    EXPECT_EQ(s.State()["held"]["x"], 1);
    s.PressKey(SDLK_RETURN); // no longer bound
    EXPECT_FALSE(s.State()["held"].is_null());
    s.PressKey(SDLK_j);
    s.PressKey(SDLK_j);
    s.PressKey(SDLK_j); // 1 -> 0 -> 4 -> 3
    EXPECT_EQ(s.State()["held"]["x"], 3);
    s.Press(pad, SDL_CONTROLLER_BUTTON_A); // now back
    EXPECT_TRUE(s.State()["held"].is_null());
    EXPECT_EQ(s.State()["built"], 0);
    s.PressKey(SDLK_l);
    s.PressKey(SDLK_l);
    s.PressKey(SDLK_l);
    EXPECT_EQ(s.State()["held"]["x"], 2);
    s.Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); // now place
    EXPECT_EQ(s.State()["built"], 1);
    s.game().Play("undo; wait 1");
    ASSERT_EQ(s.State()["built"], 0);
    for (int i = 0; i < 3; ++i) s.PressKey(SDLK_l);
    s.PressKey(SDLK_SPACE);
    EXPECT_EQ(s.State()["built"], 1);
}

TEST(ControlBindings, ABrokenFileIsReportedByNameAndTheDefaultsPlay) {
    InputSession s("LVL1.json", {.dataFiles = {{"controls.json", "{\"keys\": {\"place\": [\"Nowhere\"]}}"}}});
    const std::vector<std::string> log = s.game().sim().AllLogLines();
    EXPECT_TRUE(HasLine(log, "controls.json: \"keys.place\" names no key Nowhere", "the default controls are used"));
    s.game().Play("key Right; key D; key D; key Return");
    EXPECT_EQ(s.State()["built"], 1);
}

TEST(ControlBindings, NoFileIsNoWarning) {
    InputSession s;
    for (const std::string& line : s.game().sim().AllLogLines())
        EXPECT_EQ(line.find("Controls file"), std::string::npos) << line;
}

} // namespace

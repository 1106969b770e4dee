/*
 * Checks the player's key and button bindings, first as a plain value and then in a running game.
 * The first tests rebind, save and parse ControlBindings without a game; the later ones put a
 * controls.json in an InputSession's data folder and watch what presses do to the held tower and
 * the built count. The rule behind most cases is that a key or button belongs to one operation at
 * most: Rebind keeps it by swapping or taking away, FromJson by refusing the file.
 */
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
    // X is the hint's first button by default, so this is a swap, and the saved file has to carry
    // the change on both operations.
    b.Rebind(Operation::Back, SDL_CONTROLLER_BUTTON_X);
    b.KeysOf(Operation::Hint).clear(); // an operation left with nothing is kept so too
    qv::test::TempFolder temp{"qv-controls"};
    qv::PersistentFolder folder(temp.path());
    std::string error;
    ASSERT_TRUE(b.Save(folder, error)) << error;
    EXPECT_EQ(ControlBindings::Load(folder), b);
}

// A rebind makes the new key (or button) the operation's first; nothing ends up on two
// operations, and an operation that loses its first one takes the replaced one in exchange.
TEST(ControlBindings, ARebindSwapsWithTheOperationWhoseFirstKeyItWas) {
    using Keys = std::vector<SDL_Keycode>;
    using Buttons = std::vector<SDL_GameControllerButton>;
    struct KeyCase {
        const char* what;
        Operation operation;
        SDL_Keycode key;
        // What Rebind returns: the operation that received the replaced key in exchange. It is
        // empty when the key was free, was the operation's own, or was only a further key of
        // another.
        std::optional<Operation> swapped;
        Keys own;               // the operation's keys after
        Operation other;        // and another operation's
        Keys otherKeys;
    } keyCases[] = {
        {"a free key replaces the first one", Operation::Place, SDLK_SPACE, std::nullopt, {SDLK_SPACE}, Operation::Up, {SDLK_w, SDLK_UP}},
        {"another's first key: the two swap", Operation::Place, SDLK_w, Operation::Up, {SDLK_w}, Operation::Up, {SDLK_RETURN, SDLK_UP}},
        {"another's further key: it just loses it", Operation::Place, SDLK_UP, std::nullopt, {SDLK_UP}, Operation::Up, {SDLK_w}},
        {"the further keys stay", Operation::Back, SDLK_q, std::nullopt, {SDLK_q, SDLK_ESCAPE}, Operation::Place, {SDLK_RETURN}},
        {"its own further key moves first", Operation::Up, SDLK_UP, std::nullopt, {SDLK_UP}, Operation::Down, {SDLK_s, SDLK_DOWN}},
        {"its own first key changes nothing", Operation::Up, SDLK_w, std::nullopt, {SDLK_w, SDLK_UP}, Operation::Down, {SDLK_s, SDLK_DOWN}},
    };
    for (const KeyCase& c : keyCases) {
        ControlBindings b = ControlBindings::Defaults();
        EXPECT_EQ(b.Rebind(c.operation, c.key), c.swapped) << c.what;
        EXPECT_EQ(b.KeysOf(c.operation), c.own) << c.what;
        EXPECT_EQ(b.KeysOf(c.other), c.otherKeys) << c.what;
        std::string error;
        // FromJson refuses a key bound to two operations, so reading the result back proves that
        // the rebind left no duplicate behind.
        EXPECT_TRUE(ControlBindings::FromJson(b.ToJson(), error)) << c.what << ": " << error;
    }
    ControlBindings b = ControlBindings::Defaults();
    // A was place's first button, so place receives the one options gives up, BACK, while Y stays
    // as options' further button. The steps below go on from this state.
    EXPECT_EQ(b.Rebind(Operation::Options, SDL_CONTROLLER_BUTTON_A), Operation::Place);
    EXPECT_EQ(b.ButtonsOf(Operation::Options), (Buttons{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y}));
    EXPECT_EQ(b.ButtonsOf(Operation::Place), Buttons{SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_EQ(b.Rebind(Operation::Hint, SDL_CONTROLLER_BUTTON_Y), std::nullopt) << "Y was a further button";
    EXPECT_EQ(b.ButtonsOf(Operation::Options), Buttons{SDL_CONTROLLER_BUTTON_A});
    // The directions keep the stick and the d-pad: they take no buttons.
    EXPECT_EQ(b.Rebind(Operation::Up, SDL_CONTROLLER_BUTTON_X), std::nullopt);
    // X has been free since the hint moved to Y, so the refusal comes from Up being a direction
    // and not from a clash.
    EXPECT_TRUE(b.ButtonsOf(Operation::Up).empty());
    EXPECT_EQ(b.ButtonsOf(Operation::Hint), Buttons{SDL_CONTROLLER_BUTTON_Y});
}

TEST(ControlBindings, ABrokenFileIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Two rows clash with defaults the text does not mention: W is already up's key and A is
    // place's button. So duplicates are looked for after the defaults are filled in. Keys go by
    // name, which is why the number 13 is refused.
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

// A list in the file replaces the default list as a whole, so Return is gone from place. Leaving
// an operation out is different from giving it an empty list, which stays empty.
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
    // Back can take A only because place gives it up in the same file; with place left at its
    // default the file would be refused.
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
    // A tower taken anew starts at column 0: the first press takes it and the next two move it to
    // 2.
    s.PressKey(SDLK_l);
    s.PressKey(SDLK_l);
    s.PressKey(SDLK_l);
    EXPECT_EQ(s.State()["held"]["x"], 2);
    s.Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); // now place
    EXPECT_EQ(s.State()["built"], 1);
    s.game().Play("undo; wait 1");
    // The undo must have emptied the board, or the last count of 1 would say nothing about the
    // Space key.
    ASSERT_EQ(s.State()["built"], 0);
    for (int i = 0; i < 3; ++i) s.PressKey(SDLK_l);
    s.PressKey(SDLK_SPACE);
    EXPECT_EQ(s.State()["built"], 1);
}

TEST(ControlBindings, ABrokenFileIsReportedByNameAndTheDefaultsPlay) {
    InputSession s("LVL1.json", {.dataFiles = {{"controls.json", "{\"keys\": {\"place\": [\"Nowhere\"]}}"}}});
    const std::vector<std::string> log = s.game().sim().AllLogLines();
    // Both parts must stand in one line, so the reader of the log sees the fault and its
    // consequence together.
    EXPECT_TRUE(HasLine(log, "controls.json: \"keys.place\" names no key Nowhere", "the default controls are used"));
    s.game().Play("key Right; key D; key D; key Return");
    EXPECT_EQ(s.State()["built"], 1);
}

// Having no file is the ordinary case, so the defaults apply without a word in the log.
TEST(ControlBindings, NoFileIsNoWarning) {
    InputSession s;
    for (const std::string& line : s.game().sim().AllLogLines())
        EXPECT_EQ(line.find("Controls file"), std::string::npos) << line;
}

} // namespace

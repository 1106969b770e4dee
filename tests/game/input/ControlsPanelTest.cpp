// The options' controls panel in the game scene, as a player meets it: opened and used with the
// keyboard alone, with a controller alone and with the mouse; what it writes to the data folder
// and what plays afterwards.
#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/controls/ControlBindings.h"
#include "game/controls/ControlsPanel.h"
#include "tests/game/input/InputTestKit.h"

namespace {

using Operation = ControlBindings::Operation;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Panel {
public:
    explicit Panel(InputSession& s) : s_(s) {}

    ControlsPanel& panel() { return *ControlsPanel::instance.value(); }
    std::string Text(const std::string& path) {
        qv::GameObject* o = s_.game().Menu("Options/Controls/Panel/" + path);
        auto* label = o ? o->GetComponentInChildren<qv::Text>(true) : nullptr;
        return label ? label->text() : "(none)";
    }
    std::string KeyShown(const std::string& operation) { return Text("Bind " + operation + "/Key"); }
    std::string ButtonShown(const std::string& operation) { return Text("Bind " + operation + "/Button"); }
    std::string Hint() { return Text("Hint"); }
    // The bindings as the data folder keeps them; none when no file was written.
    std::optional<ControlBindings> Saved() {
        const std::string path = s_.game().dataDir() + "/" + ControlBindings::kFileName;
        if (!std::filesystem::exists(path)) return std::nullopt;
        std::string error;
        auto b = ControlBindings::FromJson(ReadFile(path), error);
        EXPECT_TRUE(b) << error;
        return b;
    }
    void OpenByMouse() {
        s_.game().Play("key P; wait 0.5");
        s_.game().Click(s_.game().Menu("Options/Controls/ControlsButton"));
        ASSERT_TRUE(panel().IsOpen());
    }
    void ClickRow(const std::string& operation) {
        s_.game().Click(s_.game().Menu("Options/Controls/Panel/Bind " + operation));
    }

private:
    InputSession& s_;
};

// Keys alone: the cursor reaches the panel's button, a row is picked with the place key, the
// new key is taken, and from then on it plays (and the old one does not).
TEST(ControlsPanel, KeysAloneRebindAKeyThatPlaysAtOnceAndIsKept) {
    InputSession s;
    Panel p(s);
    s.game().Play("key P; wait 0.5; key S; key S; key S; key D; key D");
    ASSERT_EQ(s.State()["selected"], "ControlsButton");
    s.PressKey(SDLK_RETURN);
    ASSERT_TRUE(p.panel().IsOpen());
    EXPECT_EQ(s.State()["selected"], "Bind place") << "the cursor follows into the panel";
    EXPECT_EQ(p.KeyShown("place"), "Return");
    s.PressKey(SDLK_RETURN);
    ASSERT_EQ(p.panel().waitingFor(), Operation::Place);
    s.PressKey(SDLK_SPACE);
    EXPECT_FALSE(p.panel().waitingFor()) << "the new key is taken, and does not pick the row again";
    EXPECT_EQ(p.KeyShown("place"), "Space");
    const std::optional<ControlBindings> saved = p.Saved();
    ASSERT_TRUE(saved) << "kept at once";
    EXPECT_EQ(saved->KeysOf(Operation::Place), std::vector<SDL_Keycode>{SDLK_SPACE});

    // In the panel the new key presses the selected row; back leaves the panel, then the options.
    s.game().Play("key Escape; wait 0.5");
    EXPECT_FALSE(p.panel().IsOpen());
    EXPECT_EQ(s.State()["selected"], "ControlsButton") << "back in the options, on the panel's button";
    s.game().Play("key Escape; wait 0.5");
    EXPECT_FALSE(s.game().menus().OptionsShown());

    s.game().Play("key Right; key D; key D");
    s.PressKey(SDLK_RETURN);
    EXPECT_EQ(s.State()["built"], 0) << "Return no longer places";
    s.PressKey(SDLK_SPACE);
    EXPECT_EQ(s.State()["built"], 1);
}

// A controller alone: the d-pad reaches the panel, A picks, the new button swaps with the
// operation that had it, B leaves, and the new buttons play.
TEST(ControlsPanel, AControllerAloneRebindsAButtonAndTheSwapIsShown) {
    InputSession s;
    Panel p(s);
    VirtualPad pad;
    s.Frame();
    s.Press(pad, SDL_CONTROLLER_BUTTON_Y); // the options
    s.game().Wait(0.5);
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                       SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                       SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
        s.Press(pad, b);
    ASSERT_EQ(s.State()["selected"], "ControlsButton");
    s.Press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(p.panel().IsOpen());
    s.Press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(p.panel().waitingFor(), Operation::Place);
    EXPECT_EQ(p.ButtonShown("place"), "?");
    s.Press(pad, SDL_CONTROLLER_BUTTON_X); // the hint's button
    EXPECT_FALSE(p.panel().waitingFor());
    EXPECT_EQ(p.ButtonShown("place"), "X");
    EXPECT_EQ(p.ButtonShown("hint"), "A") << "the hint takes place's old button";
    EXPECT_EQ(p.Hint(), "Swapped with Hint");
    const std::optional<ControlBindings> saved = p.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FirstButton(Operation::Place), SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(saved->FirstButton(Operation::Hint), SDL_CONTROLLER_BUTTON_A);

    s.Press(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(p.panel().IsOpen());
    s.Press(pad, SDL_CONTROLLER_BUTTON_B);
    s.game().Wait(0.5);
    ASSERT_FALSE(s.game().menus().OptionsShown());
    s.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // takes the tower
    s.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.Press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.State()["built"], 0) << "A no longer places";
    s.Press(pad, SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(s.State()["built"], 1);
}

// Picked with the mouse; what a press while it waits does.
TEST(ControlsPanel, WhatAPressWhileWaitingDoes) {
    struct Case {
        const char* what;
        const char* row;
        SDL_Keycode key;                    // a key pressed, or
        SDL_GameControllerButton button;    // a controller button
        const char* keyShown;               // then the row shows
        const char* hint;                   // and the line under the list
        bool written;                       // and a file was written
    } cases[] = {
        {"Escape cancels", "place", SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_INVALID, "Return",
         "Pick an action, then press its new key or button", false},
        {"the controller's back button cancels", "place", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_B, "Return",
         "Pick an action, then press its new key or button", false},
        {"a free key is taken", "hint", SDLK_j, SDL_CONTROLLER_BUTTON_INVALID, "J",
         "Pick an action, then press its new key or button", true},
        {"another operation's key swaps", "place", SDLK_w, SDL_CONTROLLER_BUTTON_INVALID, "W", "Swapped with Up", true},
        {"a direction takes no button: it still waits", "left", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_X, "?",
         "Press a new key (Escape cancels)", false},
    };
    for (const Case& c : cases) {
        InputSession s;
        Panel p(s);
        VirtualPad pad;
        s.Frame();
        p.OpenByMouse();
        p.ClickRow(c.row);
        ASSERT_TRUE(p.panel().waitingFor()) << c.what;
        if (c.key != SDLK_UNKNOWN) s.PressKey(c.key);
        else s.Press(pad, c.button);
        EXPECT_EQ(p.KeyShown(c.row), c.keyShown) << c.what;
        EXPECT_EQ(p.Hint(), c.hint) << c.what;
        EXPECT_EQ(p.Saved().has_value(), c.written) << c.what;
        EXPECT_TRUE(p.panel().IsOpen()) << c.what << ": the press that cancels does not close the panel";
        EXPECT_TRUE(s.game().menus().OptionsShown()) << c.what;
    }
}

TEST(ControlsPanel, ASwapLeavesEveryOperationPlayable) {
    InputSession s;
    Panel p(s);
    p.OpenByMouse();
    p.ClickRow("place");
    s.PressKey(SDLK_w);
    EXPECT_EQ(p.KeyShown("up"), "Return") << "up takes place's old key";
    ASSERT_TRUE(p.Saved());
    EXPECT_EQ(p.Saved()->KeysOf(Operation::Up), (std::vector<SDL_Keycode>{SDLK_RETURN, SDLK_UP}));
    s.game().Play("key Escape; wait 0.5; key Escape; wait 0.5");
    s.game().Play("key Right; key D; key D");
    s.PressKey(SDLK_w);
    EXPECT_EQ(s.State()["built"], 1) << "W places";
    s.game().Play("undo; wait 1");
    s.PressKey(SDLK_RETURN); // now up: with no tower held it opens the options
    s.game().Wait(0.5);
    EXPECT_TRUE(s.game().menus().OptionsShown());
}

TEST(ControlsPanel, ResetBringsBackTheDefaultsAndKeepsThem) {
    InputSession s("LVL1.json", {.dataFiles = {{"controls.json", R"({"keys": {"place": ["Space"]},
                                                                     "controller": {"place": ["x"], "hint": ["a"]}})"}}});
    Panel p(s);
    p.OpenByMouse();
    EXPECT_EQ(p.KeyShown("place"), "Space") << "the panel shows the bindings of the file";
    EXPECT_EQ(p.ButtonShown("place"), "X");
    s.game().Click(s.game().Menu("Options/Controls/Panel/Reset"));
    EXPECT_EQ(p.KeyShown("place"), "Return");
    EXPECT_EQ(p.ButtonShown("place"), "A");
    EXPECT_EQ(p.Hint(), "The default controls are back");
    ASSERT_TRUE(p.Saved());
    EXPECT_EQ(*p.Saved(), ControlBindings::Defaults());
    s.game().Play("key Escape; wait 0.5; key Escape; wait 0.5; key Right; key D; key D; key Return");
    EXPECT_EQ(s.State()["built"], 1);
}

// A data folder that cannot take the file: the change still plays, and the player and the log
// are told.
TEST(ControlsPanel, AFileThatCannotBeWrittenIsReportedAndTheChangeStillPlays) {
    InputSession s;
    Panel p(s);
    std::filesystem::create_directory(s.game().dataDir() + "/controls.json");
    p.OpenByMouse();
    p.ClickRow("place");
    s.PressKey(SDLK_SPACE);
    EXPECT_EQ(p.Hint(), "The controls could not be saved");
    EXPECT_TRUE(s.game().Logged("Controls file ")) << "the log names the file";
    s.game().Play("key Escape; wait 0.5; key Escape; wait 0.5; key Right; key D; key D");
    s.PressKey(SDLK_SPACE);
    EXPECT_EQ(s.State()["built"], 1);
}

// The options closed with the panel open come back on their own page; a change of language
// reaches the panel.
TEST(ControlsPanel, ReopenedOptionsShowTheirOwnPageAndTheLanguageReachesThePanel) {
    InputSession s;
    Panel p(s);
    p.OpenByMouse();
    p.ClickRow("place");
    s.game().sim().ClickAt({640, 700}); // outside the window
    s.game().Wait(0.5);
    ASSERT_FALSE(s.game().menus().OptionsShown());
    s.PressKey(SDLK_SPACE); // no longer waited for
    EXPECT_FALSE(p.Saved());
    s.game().Play("key P; wait 0.5");
    EXPECT_FALSE(p.panel().IsOpen());
    EXPECT_TRUE(s.game().Menu("Options/Languages")->activeInHierarchy());
    EXPECT_EQ(s.State()["selected"], "Language 0");

    s.game().Click(s.game().Menu("Options/Languages/Language 4")); // Polski
    s.game().Click(s.game().Menu("Options/Controls/ControlsButton"));
    EXPECT_EQ(p.Text("Title"), "Sterowanie");
    EXPECT_EQ(p.Text("Bind place/Name"), "Postaw");
}

} // namespace

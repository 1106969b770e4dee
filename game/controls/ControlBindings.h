#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qv {
class ActionMap;
class ControllerPlayer;
class PersistentFolder;
}

// Which keys and which controller buttons play each of the game's operations without a
// pointer. The player may change them in the options; they are kept in "controls.json" in the
// data folder. The directions also follow the controller's left stick and d-pad, which cannot
// be rebound.
//
// Installed, each operation is an action of the engine's ActionMap named as below ("place",
// "back", ...), and its controller buttons are the buttons of its controller action (place 2,
// back 3, level select 4, options 5, hint 6; the directions are the axes 0 and 1).
class ControlBindings {
public:
    enum class Operation { Place, Back, Up, Down, Right, Left, Options, LevelSelect, Hint };
    static constexpr std::array<Operation, 9> kOperations = {
        Operation::Place, Operation::Back,    Operation::Up,          Operation::Down, Operation::Right,
        Operation::Left,  Operation::Options, Operation::LevelSelect, Operation::Hint};
    static constexpr const char* kFileName = "controls.json";

    std::array<std::vector<SDL_Keycode>, kOperations.size()> keys;
    // Empty for the directions, which the stick and the d-pad play.
    std::array<std::vector<SDL_GameControllerButton>, kOperations.size()> buttons;

    static ControlBindings Defaults();

    // The action name and the name used in the file: "place", "back", "up", "down", "right",
    // "left", "options", "levelSelect", "hint".
    static const char* Name(Operation operation);
    // The controller action that the operation's buttons give; -1 for the directions.
    static int ControllerAction(Operation operation);
    static bool HasButtons(Operation operation) { return ControllerAction(operation) >= 0; }

    std::vector<SDL_Keycode>& KeysOf(Operation o) { return keys[Index(o)]; }
    const std::vector<SDL_Keycode>& KeysOf(Operation o) const { return keys[Index(o)]; }
    std::vector<SDL_GameControllerButton>& ButtonsOf(Operation o) { return buttons[Index(o)]; }
    const std::vector<SDL_GameControllerButton>& ButtonsOf(Operation o) const { return buttons[Index(o)]; }

    // Makes `key` (or `button`) the operation's first one, the one the options show, in place
    // of its old first one; its further keys stay (the arrows beside W, Escape beside
    // Backspace). Nothing is left playing two operations: an operation whose first key it was
    // takes the replaced key instead (the two swap), one that had it as a further key just
    // loses it. Answers the operation that swapped, if one did. The directions take no
    // buttons: a button for one changes nothing.
    std::optional<Operation> Rebind(Operation operation, SDL_Keycode key);
    std::optional<Operation> Rebind(Operation operation, SDL_GameControllerButton button);
    // The key and the button the options show for an operation; none when it has none.
    std::optional<SDL_Keycode> FirstKey(Operation o) const;
    std::optional<SDL_GameControllerButton> FirstButton(Operation o) const;

    // The bindings in the file format (see docs/input.md), and read back from it; none, with
    // `error`, for text that is not a valid binding file. Operations the file leaves out keep
    // their defaults.
    std::string ToJson() const;
    static std::optional<ControlBindings> FromJson(const std::string& text, std::string& error);

    // The player's bindings from the data folder: the defaults when there is no file; the
    // defaults too, with a warning naming the file and what is wrong, when it is broken.
    static ControlBindings Load(const qv::PersistentFolder& folder);
    bool Save(qv::PersistentFolder& folder, std::string& error) const;

    // Makes these the bindings that play: the ActionMap's actions and the controller's buttons.
    // `tvBox` adds the remote's select key to place.
    void Install(qv::ActionMap& actions, qv::ControllerPlayer* player, bool tvBox) const;

    // What a player reads for a key or a button ("Return", "W", "A", "Start").
    static std::string KeyLabel(SDL_Keycode key);
    static std::string ButtonLabel(SDL_GameControllerButton button);

    bool operator==(const ControlBindings&) const = default;

private:
    static size_t Index(Operation o) { return static_cast<size_t>(o); }
};

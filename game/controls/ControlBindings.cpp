/*
 * Keeps an ordered list of keys and one of controller buttons per operation, and carries them
 * between the file, the player's changes and the input system. Load reads the file through
 * FromJson, which starts from Defaults and overwrites what the file names. Rebind changes the
 * first entry of a list, Save writes ToJson's text, and Install hands the lists to the ActionMap
 * and the ControllerPlayer. Key changes made by Rebind or Load reach the ActionMap only with the
 * next Install. One key or button is meant to serve one operation: FromJson checks this and Rebind
 * preserves it.
 */
#include "game/controls/ControlBindings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/storage/PersistentFolder.h"

using Json = nlohmann::json;

namespace {

// The buttons a player may give an operation: the d-pad plays the directions and the guide
// button belongs to the system.
bool RebindableButton(SDL_GameControllerButton b) {
    // The default branch also refuses SDL_CONTROLLER_BUTTON_INVALID, which SDL gives for a name it
    // does not know, so FromJson needs just this test for unknown and reserved buttons alike.
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return true;
    default: return false;
    }
}

// `value` is taken by copy: a reference to an element of `list` could change its content while
// std::remove shifts the entries.
template <class T>
void RemoveFrom(std::vector<T>& list, T value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// `value` becomes the first entry of lists[target]; see ControlBindings::Rebind. Answers the
// index of the list that took the replaced entry in exchange.
template <class T, size_t N>
std::optional<size_t> MakeFirst(std::array<std::vector<T>, N>& lists, size_t target, T value) {
    std::vector<T>& own = lists[target];
    if (!own.empty() && own.front() == value) return std::nullopt;
    // The entry `value` pushes out of first place, if the list had one.
    const bool hasReplaced = !own.empty();
    // Copied now because the entry is erased from `own` further down. For an empty list it is only
    // a filler, and hasReplaced keeps it from being used.
    const T replaced = hasReplaced ? own.front() : value;
    std::optional<size_t> swapped;
    for (size_t i = 0; i < N; ++i) {
        if (i == target) continue;
        std::vector<T>& list = lists[i];
        auto it = std::find(list.begin(), list.end(), value);
        if (it == list.end()) continue;
        // Only a value that was first elsewhere is exchanged: with the defaults, giving Return to
        // Options puts P first for Place. A spare is simply removed: giving the up arrow to
        // Options leaves Up with W, and P is dropped. An empty target has nothing to give in
        // exchange, so there even a first entry is just removed.
        if (it == list.begin() && hasReplaced) {
            *it = replaced;
            swapped = i;
        } else {
            list.erase(it);
        }
    }
    // After a swap the old entry belongs to the other list and must not stay here as well.
    if (swapped) RemoveFrom(own, replaced);
    // `value` may already be a spare of this list: Back with Backspace and Escape, given Escape,
    // ends with Escape alone.
    RemoveFrom(own, value);
    if (!swapped && hasReplaced) RemoveFrom(own, replaced);
    own.insert(own.begin(), value);
    return swapped;
}

} // namespace

// Order matters within a list: the first entry is the one FirstKey returns and Rebind replaces,
// the later ones are spares.
ControlBindings ControlBindings::Defaults() {
    ControlBindings b;
    b.KeysOf(Operation::Place) = {SDLK_RETURN};
    b.KeysOf(Operation::Back) = {SDLK_BACKSPACE, SDLK_ESCAPE};
    b.KeysOf(Operation::Up) = {SDLK_w, SDLK_UP};
    b.KeysOf(Operation::Down) = {SDLK_s, SDLK_DOWN};
    b.KeysOf(Operation::Right) = {SDLK_d, SDLK_RIGHT};
    b.KeysOf(Operation::Left) = {SDLK_a, SDLK_LEFT};
    b.KeysOf(Operation::Options) = {SDLK_p};
    b.KeysOf(Operation::LevelSelect) = {SDLK_o};
    b.KeysOf(Operation::Hint) = {SDLK_h};
    // HasButtons is asked first because ControllerAction answers -1 for the directions.
    for (Operation o : kOperations)
        if (HasButtons(o)) b.ButtonsOf(o) = qv::ControllerPlayer::DefaultButtons(ControllerAction(o));
    return b;
}

// These names are the entries in the file as well as the action names Install gives to the
// ActionMap. Renaming one makes FromJson refuse a file that holds the old name.
const char* ControlBindings::Name(Operation operation) {
    switch (operation) {
    case Operation::Place: return "place";
    case Operation::Back: return "back";
    case Operation::Up: return "up";
    case Operation::Down: return "down";
    case Operation::Right: return "right";
    case Operation::Left: return "left";
    case Operation::Options: return "options";
    case Operation::LevelSelect: return "levelSelect";
    case Operation::Hint: return "hint";
    }
    return "place";
}

// 0 and 1 do not appear here because Install uses those actions for the four directions.
int ControlBindings::ControllerAction(Operation operation) {
    switch (operation) {
    case Operation::Place: return 2;
    case Operation::Back: return 3;
    case Operation::LevelSelect: return 4;
    case Operation::Options: return 5;
    case Operation::Hint: return 6;
    default: return -1;
    }
}

// Answers the operation that received the replaced key, or none when nothing was exchanged. Index
// must follow the order of kOperations, since the list number is turned back into an operation
// through it.
std::optional<ControlBindings::Operation> ControlBindings::Rebind(Operation operation, SDL_Keycode key) {
    std::optional<size_t> swapped = MakeFirst(keys, Index(operation), key);
    if (!swapped) return std::nullopt;
    return kOperations[*swapped];
}

std::optional<ControlBindings::Operation> ControlBindings::Rebind(Operation operation, SDL_GameControllerButton button) {
    // For buttons, none therefore has a second meaning: the operation takes no buttons and nothing
    // changed.
    if (!HasButtons(operation)) return std::nullopt;
    std::optional<size_t> swapped = MakeFirst(buttons, Index(operation), button);
    if (!swapped) return std::nullopt;
    return kOperations[*swapped];
}

std::optional<SDL_Keycode> ControlBindings::FirstKey(Operation o) const {
    const std::vector<SDL_Keycode>& list = KeysOf(o);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<SDL_GameControllerButton> ControlBindings::FirstButton(Operation o) const {
    const std::vector<SDL_GameControllerButton>& list = ButtonsOf(o);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::string ControlBindings::KeyLabel(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    // SDL may reuse its text at a later call, so it is copied into a string here. A key without a
    // name gives empty text, shown as a question mark.
    return name && *name ? name : "?";
}

std::string ControlBindings::ButtonLabel(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    default: return "?";
    }
}

std::string ControlBindings::ToJson() const {
    Json keyTable = Json::object(), buttonTable = Json::object();
    for (Operation o : kOperations) {
        Json names = Json::array();
        for (SDL_Keycode k : KeysOf(o)) names.push_back(KeyLabel(k));
        keyTable[Name(o)] = names;
        if (!HasButtons(o)) continue;
        Json pads = Json::array();
        // SDL's own name rather than ButtonLabel's, because FromJson reads it back with
        // SDL_GameControllerGetButtonFromString, which does not know labels such as "LB".
        for (SDL_GameControllerButton b : ButtonsOf(o)) pads.push_back(SDL_GameControllerGetStringForButton(b));
        buttonTable[Name(o)] = pads;
    }
    return Json{{"keys", keyTable}, {"controller", buttonTable}}.dump(2) + "\n";
}

std::optional<ControlBindings> ControlBindings::FromJson(const std::string& text, std::string& error) {
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "it is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "it must hold one object with \"keys\" and \"controller\"";
        return std::nullopt;
    }
    // Operations the file leaves out keep their defaults, and these take part in the duplicate
    // check below: a file that only gives Hint the key P is refused, as Options still has it.
    ControlBindings b = Defaults();
    auto operationNamed = [](const std::string& name) -> std::optional<Operation> {
        for (Operation o : kOperations)
            if (name == Name(o)) return o;
        return std::nullopt;
    };
    for (const auto& [section, table] : root.items()) {
        if (section != "keys" && section != "controller") {
            error = "unknown entry \"" + section + "\" (expected \"keys\" and \"controller\")";
            return std::nullopt;
        }
        if (!table.is_object()) {
            error = "\"" + section + "\" must be an object of operations";
            return std::nullopt;
        }
        for (const auto& [name, list] : table.items()) {
            std::optional<Operation> o = operationNamed(name);
            const std::string where = section + "." + name;
            if (!o) {
                error = "unknown operation \"" + where + "\"";
                return std::nullopt;
            }
            if (!list.is_array()) {
                error = "\"" + where + "\" must be a list of names";
                return std::nullopt;
            }
            if (section == "controller" && !HasButtons(*o)) {
                error = "\"" + where + "\" cannot be bound: the stick and the d-pad play the directions";
                return std::nullopt;
            }
            std::vector<SDL_Keycode> keyList;
            std::vector<SDL_GameControllerButton> buttonList;
            for (const Json& entry : list) {
                // An entry that is not a string, such as 5, is refused below; its JSON text is
                // kept for the message.
                const std::string value = entry.is_string() ? entry.get<std::string>() : entry.dump();
                if (section == "keys") {
                    SDL_Keycode key = entry.is_string() ? SDL_GetKeyFromName(value.c_str()) : SDLK_UNKNOWN;
                    if (key == SDLK_UNKNOWN) {
                        error = "\"" + where + "\" names no key " + value;
                        return std::nullopt;
                    }
                    keyList.push_back(key);
                } else {
                    auto button = entry.is_string() ? SDL_GameControllerGetButtonFromString(value.c_str())
                                                    : SDL_CONTROLLER_BUTTON_INVALID;
                    if (!RebindableButton(button)) {
                        error = "\"" + where + "\" names no controller button that can be bound: " + value;
                        return std::nullopt;
                    }
                    buttonList.push_back(button);
                }
            }
            // The file's list replaces the default one whole, so an empty list leaves the
            // operation without keys or buttons.
            if (section == "keys") b.KeysOf(*o) = keyList;
            else b.ButtonsOf(*o) = buttonList;
        }
    }
    // One key or button playing two operations would play both at once.
    for (size_t i = 0; i < kOperations.size(); ++i)
        for (size_t j = i + 1; j < kOperations.size(); ++j) {
            // Each pair of operations is compared once, with j above i, so a repeat inside a
            // single operation's list is not an error.
            for (SDL_Keycode k : b.keys[i])
                if (std::find(b.keys[j].begin(), b.keys[j].end(), k) != b.keys[j].end()) {
                    error = "the key " + KeyLabel(k) + " is bound to both \"" + Name(kOperations[i]) +
                            "\" and \"" + Name(kOperations[j]) + "\"";
                    return std::nullopt;
                }
            for (SDL_GameControllerButton p : b.buttons[i])
                if (std::find(b.buttons[j].begin(), b.buttons[j].end(), p) != b.buttons[j].end()) {
                    error = "the controller button " + ButtonLabel(p) + " is bound to both \"" +
                            Name(kOperations[i]) + "\" and \"" + Name(kOperations[j]) + "\"";
                    return std::nullopt;
                }
        }
    return b;
}

// The caller gets usable bindings in each case: a missing file gives the defaults silently, an
// unreadable or refused one gives them with a warning. The file itself is left unchanged.
ControlBindings ControlBindings::Load(const qv::PersistentFolder& folder) {
    if (!folder.Exists(kFileName)) return Defaults();
    std::string path, error, text;
    // The path serves only the warning below, so the bare file name will do when it cannot be
    // found.
    if (!folder.PathOf(kFileName, path, error)) path = kFileName;
    std::optional<ControlBindings> read;
    if (folder.ReadText(kFileName, text, error)) read = FromJson(text, error);
    if (read) return *read;
    qv::Log::Warning("Controls file " + path + ": " + error + "; the default controls are used");
    return Defaults();
}

bool ControlBindings::Save(qv::PersistentFolder& folder, std::string& error) const {
    return folder.WriteText(kFileName, ToJson(), error);
}

void ControlBindings::Install(qv::ActionMap& actions, qv::ControllerPlayer* player, bool tvBox) const {
    for (Operation o : kOperations) {
        // A copy, so the Select key added for a TV stays out of the bindings and out of the saved
        // file.
        std::vector<SDL_Keycode> keyList = KeysOf(o);
        // A TV remote's centre key reaches the game as Select.
        if (o == Operation::Place && tvBox) keyList.push_back(SDLK_SELECT);
        std::vector<qv::ControllerBinding> controller;
        switch (o) {
        // The directions share two actions, told apart by the flag: Up is action 1 with false,
        // Down is action 1 with true.
        case Operation::Up: controller = {{1, false}}; break;
        case Operation::Down: controller = {{1, true}}; break;
        case Operation::Right: controller = {{0, false}}; break;
        case Operation::Left: controller = {{0, true}}; break;
        default: controller = {{ControllerAction(o), false}}; break;
        }
        actions.Bind(Name(o), std::move(keyList), std::move(controller));
        // `player` may be null; the keys and controller actions are bound all the same, and only
        // the button lists are not passed on.
        if (player && HasButtons(o)) player->SetButtons(ControllerAction(o), ButtonsOf(o));
    }
}

#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/controls/ControlBindings.h"
#include "game/i18n/LanguageManager.h"

// The options' controls panel: every operation with the key and the controller button that
// play it. The player picks one (click, place key or controller button) and presses the new
// key or button; Escape, or the controller's back button, cancels. A key or button another
// operation had swaps over (see ControlBindings::Rebind) and the line under the list says
// with which. "Reset to defaults" brings back the game's own. Every change is written to the
// data folder at once (controls.json, replaced atomically) and plays at once.
//
// It sits on an object of the options window that is always shown with it; the panel itself
// is a child shown in place of the options' own buttons, which it hides while open.
class ControlsPanel : public qv::Component {
public:
    using Operation = ControlBindings::Operation;

    // ---- Set on the scene object ----
    qv::Ref<qv::GameObject> openButton; // in the options: opens the panel
    qv::Ref<qv::GameObject> panel;
    // The options' own parts, hidden while the panel is open (those shown when it opened
    // come back when it closes).
    std::vector<qv::Ref<qv::GameObject>> covered;
    // One row per operation, in the order of ControlBindings::kOperations: a button with
    // the texts "Name", "Key" and (operations with controller buttons) "Button" among its
    // children.
    std::vector<qv::Ref<qv::GameObject>> rows;
    qv::Ref<qv::GameObject> titleText;
    qv::Ref<qv::GameObject> hintText;
    qv::Ref<qv::GameObject> resetButton;
    qv::Ref<qv::GameObject> closeButton;
    const qv::Sprite* rowSprite = nullptr;
    const qv::Sprite* waitingSprite = nullptr;

    static qv::EngineWide<qv::Ref<ControlsPanel>> instance;

    // Whether keys and buttons belong to the panel now: while it waits for one, and until
    // the one it took is let go (so it does not also play what it is now bound to).
    static bool TakesInput();
    // Closes the open panel (back to the options); false when none is open.
    static bool CloseIfOpen();
    // Whether a back press belongs to the panel (it closes the panel, or cancels a choice)
    // rather than to the options window round it.
    static bool HoldsBack();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // Waits for the new key or button of `operation`.
    void Pick(Operation operation);
    void Cancel();
    void ResetToDefaults();
    std::optional<Operation> waitingFor() const { return waiting_; }
    // Sets every text in the language in force.
    void UpdateStrings();

    static TextKey NameKey(Operation operation);

private:
    enum class Message { Help, Waiting, Swapped, ResetDone, SaveFailed };

    void Wire();
    bool Busy() const;
    void TakeKey(SDL_Keycode key);
    void TakeButton(SDL_GameControllerButton button);
    void Apply(const ControlBindings& bindings, Message message, std::optional<Operation> swapped = std::nullopt);
    void ShowRows();
    void ShowMessage();
    void MoveCursorTo(qv::GameObject* button);
    static qv::Text* Label(qv::GameObject* holder, const char* child = nullptr);
    static void SetTranslated(qv::Text* label, TextKey key, std::string text);

    bool wired_ = false;
    bool open_ = false;
    std::vector<qv::Ref<qv::GameObject>> hidden_;
    std::optional<Operation> waiting_;
    int64_t pickedFrame_ = -1;
    int64_t tookFrame_ = -1;
    int64_t closedFrame_ = -1;
    std::optional<SDL_Keycode> heldKey_;
    std::optional<SDL_GameControllerButton> heldButton_;
    Message message_ = Message::Help;
    std::optional<Operation> swapped_;
};

/*
 * Runs the list of controls in the options, from the click on a row to the saved and installed
 * binding. Pick marks an operation as waiting, Update watches for the next key or button, and
 * TakeKey or TakeButton rebinds a copy of the current bindings and hands it to Apply. Apply
 * installs the copy, saves it and redraws the rows and the message line. The bindings themselves
 * stay with InputHandler and are fetched afresh when needed. Frame numbers and the held key or
 * button record which press the panel has used, so that the static queries can keep it from other
 * input code.
 */
#include "game/controls/ControlsPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/audio/Sounds.h"
#include "game/controls/InputHandler.h"

// Set in Awake and cleared in OnDestroy; the static queries go through it and answer false while
// it is empty.
qv::EngineWide<qv::Ref<ControlsPanel>> ControlsPanel::instance;

namespace {

using Operation = ControlBindings::Operation;

// The d-pad is left out because it plays the directions and cannot be rebound. The order matters
// when several buttons go down in one frame: Update takes the first match, so A wins over B.
constexpr SDL_GameControllerButton kBindableButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};

// A key the file can name and read back as the same key; Escape stays the way out.
bool BindableKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_UNKNOWN) return false;
    const char* name = SDL_GetKeyName(key);
    return name && *name && SDL_GetKeyFromName(name) == key;
}

constexpr qv::Color kAccentColour = qv::Color::FromRgba8(0xff, 0x9e, 0x3d);
constexpr qv::Color kPanelColour = qv::Color::FromRgba8(0x2a, 0x20, 0x26);

// May be null, so each caller checks it before asking about buttons.
qv::ControllerPlayer* Pad() { return qv::ControllerService::Current().GetPlayer(0); }

// Asks for the language the key's own dictionary is shown in, which decides the side a row's name
// is aligned to.
bool RightToLeft(TextKey key) {
    return LanguageManager::getUserLanguageForDict(LanguageManager::Dict(key)) == SystemLanguage::Arabic;
}

} // namespace

// ---- Life cycle ----

void ControlsPanel::Awake() { instance = this; }

// Open calls Wire as well, so the buttons work whichever of the two comes first.
void ControlsPanel::Start() { Wire(); }

void ControlsPanel::OnEnable() {
    // Shown with the options: they open on their own page, whatever was open when they
    // closed. (Objects are not switched while the window is being hidden: see OnDisable.)
    if (open_) Close();
    else if (panel && panel->activeSelf()) panel->SetActive(false);
}

// TakesInput does not look at whether the panel is active, so a choice left waiting here would go
// on claiming the input after the window is gone. open_ stays as it is: the next OnEnable sees it
// and calls Close, which brings the covered parts back.
void ControlsPanel::OnDisable() {
    waiting_.reset();
    heldKey_.reset();
    heldButton_.reset();
}

void ControlsPanel::OnDestroy() {
    // A newer panel may have taken the place in its own Awake; its entry must not be wiped by the
    // old one going away.
    if (instance.value().get() == this) instance = qv::Ref<ControlsPanel>();
}

void ControlsPanel::Wire() {
    // Start and Open both come here. Without the guard each click would run its action twice.
    if (wired_) return;
    wired_ = true;
    // The listeners hold a Ref and test it, so a click that arrives after the panel is destroyed
    // does nothing.
    qv::Ref<ControlsPanel> self(this);
    auto onClick = [](qv::GameObject* holder, std::function<void()> action) {
        if (!holder) return;
        if (auto* button = holder->GetComponent<qv::Button>()) button->onClick.Add(std::move(action));
    };
    onClick(openButton.get(), [self] {
        if (self) self->Open();
    });
    onClick(closeButton.get(), [self] {
        if (self) self->Close();
    });
    onClick(resetButton.get(), [self] {
        if (self) self->ResetToDefaults();
    });
    // A row finds its operation by position alone: row 0 is Place, row 8 is Hint. The loop ends
    // with the shorter list, so missing or surplus rows are left unwired.
    for (size_t i = 0; i < rows.size() && i < ControlBindings::kOperations.size(); ++i) {
        const Operation operation = ControlBindings::kOperations[i];
        onClick(rows[i].get(), [self, operation] {
            if (self) self->Pick(operation);
        });
    }
}

// ---- Opening and closing ----

bool ControlsPanel::IsOpen() const { return open_; }

void ControlsPanel::Open() {
    if (open_ || !panel) return;
    Wire();
    open_ = true;
    hidden_.clear();
    for (const qv::Ref<qv::GameObject>& part : covered) {
        qv::GameObject* o = part.get();
        // Parts that were already hidden are not noted, so Close does not show something that was
        // off before the panel opened.
        if (!o || !o->activeSelf()) continue;
        hidden_.push_back(o);
        o->SetActive(false);
    }
    panel->SetActive(true);
    message_ = Message::Help;
    UpdateStrings();
    // Comes after the panel is shown, because MoveCursorTo passes over a button that is not active
    // in the hierarchy.
    if (!rows.empty()) MoveCursorTo(rows.front().get());
}

void ControlsPanel::Close() {
    if (!open_) return;
    open_ = false;
    waiting_.reset();
    // Lets HoldsBack answer true for the rest of this frame, so the back press that closed the
    // panel does not close the options window too.
    closedFrame_ = qv::Time::frameCount();
    if (panel) panel->SetActive(false);
    for (const qv::Ref<qv::GameObject>& part : hidden_)
        if (qv::GameObject* o = part.get()) o->SetActive(true);
    hidden_.clear();
    // The open button may be among the covered parts, so the cursor can move to it only once they
    // are shown again.
    MoveCursorTo(openButton.get());
}

bool ControlsPanel::CloseIfOpen() {
    ControlsPanel* self = instance.value().get();
    // open_ can still be set while the whole window is hidden, so the hierarchy is checked too.
    if (!self || !self->open_ || !self->gameObject().activeInHierarchy()) return false;
    self->Close();
    return true;
}

// The keyboard's and the controller's cursor follows into the panel and back, when it is in use.
void ControlsPanel::MoveCursorTo(qv::GameObject* button) {
    InputHandler* handler = InputHandler::inst.value().get();
    // Without a selected button the cursor is not in use, and opening the panel must not bring it
    // up.
    if (!handler || !button || !handler->currentlySelectedButton) return;
    if (button->activeInHierarchy()) handler->UpdateCursor(*button);
}

// ---- Choosing a key or button ----

bool ControlsPanel::Busy() const {
    // tookFrame_ covers the frame in which a press was used, even when the choice has just ended
    // and nothing is held.
    if (waiting_ || tookFrame_ == qv::Time::frameCount()) return true;
    // The key is asked for directly, as heldKey_ is only cleared in Update and callers may ask
    // earlier in the frame.
    if (heldKey_ && qv::Input::Current().GetKey(*heldKey_)) return true;
    if (heldButton_) {
        qv::ControllerPlayer* pad = Pad();
        if (pad && pad->GetRawButton(*heldButton_)) return true;
    }
    return false;
}

bool ControlsPanel::HoldsBack() {
    ControlsPanel* self = instance.value().get();
    if (!self || !self->gameObject().activeInHierarchy()) return false;
    return self->open_ || self->closedFrame_ == qv::Time::frameCount() || self->Busy();
}

bool ControlsPanel::TakesInput() {
    ControlsPanel* self = instance.value().get();
    return self && self->Busy();
}

// A second pick while one is waiting simply moves the wait to the new row; nothing has been
// changed for the first.
void ControlsPanel::Pick(Operation operation) {
    if (!open_) return;
    waiting_ = operation;
    // The press that picked the row is not the new key.
    pickedFrame_ = qv::Time::frameCount();
    message_ = Message::Waiting;
    ShowRows();
    ShowMessage();
    Sounds::PlayButtonClick();
}

void ControlsPanel::Cancel() {
    if (!waiting_) return;
    waiting_.reset();
    tookFrame_ = qv::Time::frameCount();
    message_ = Message::Help;
    ShowRows();
    ShowMessage();
}

// First forgets a taken key or button once it is released, then looks for a new one if an
// operation is waiting. The order of the checks settles which press counts: Escape, then the
// buttons of Back, then keys, then the other buttons.
void ControlsPanel::Update() {
    if (heldKey_ && !qv::Input::Current().GetKey(*heldKey_)) heldKey_.reset();
    if (heldButton_) {
        qv::ControllerPlayer* pad = Pad();
        if (!pad || !pad->GetRawButton(*heldButton_)) heldButton_.reset();
    }
    if (!waiting_ || qv::Time::frameCount() == pickedFrame_) return;
    const qv::Input& input = qv::Input::Current();
    qv::ControllerPlayer* pad = Pad();
    if (input.GetKeyDown(SDLK_ESCAPE)) {
        Cancel();
        return;
    }
    const ControlBindings bindings = InputHandler::Bindings();
    // Checked before buttons are taken, so a button that now plays Back cancels the choice and
    // cannot be given to another operation this way. It is noted as held, which keeps it from
    // acting as Back until it is let go.
    if (pad)
        for (SDL_GameControllerButton b : bindings.ButtonsOf(Operation::Back))
            if (pad->GetRawButtonDown(b)) {
                heldButton_ = b;
                Cancel();
                return;
            }
    for (SDL_Keycode key : input.keysDown())
        if (BindableKey(key)) {
            TakeKey(key);
            return;
        }
    // For a direction button presses are passed over and the wait goes on until a key comes.
    if (pad && ControlBindings::HasButtons(*waiting_))
        for (SDL_GameControllerButton b : kBindableButtons)
            if (pad->GetRawButtonDown(b)) {
                TakeButton(b);
                return;
            }
}

// Needs waiting_ to be set, which Update has checked. The change is made on a copy and takes
// effect in Apply. If Place shows Return and Hint shows H, pressing H for Place gives Hint the
// Return key, and swapped holds Hint for the message.
void ControlsPanel::TakeKey(SDL_Keycode key) {
    ControlBindings bindings = InputHandler::Bindings();
    const std::optional<Operation> swapped = bindings.Rebind(*waiting_, key);
    heldKey_ = key;
    Apply(bindings, swapped ? Message::Swapped : Message::Help, swapped);
}

void ControlsPanel::TakeButton(SDL_GameControllerButton button) {
    ControlBindings bindings = InputHandler::Bindings();
    const std::optional<Operation> swapped = bindings.Rebind(*waiting_, button);
    heldButton_ = button;
    Apply(bindings, swapped ? Message::Swapped : Message::Help, swapped);
}

void ControlsPanel::ResetToDefaults() {
    waiting_.reset();
    Apply(ControlBindings::Defaults(), Message::ResetDone);
}

// The new bindings play at once and are kept at once; a file that cannot be written leaves
// them playing for this run and says so.
void ControlsPanel::Apply(const ControlBindings& bindings, Message message, std::optional<Operation> swapped) {
    // Cleared before the rows are redrawn, or the row would go on showing "?" instead of its new
    // key.
    waiting_.reset();
    tookFrame_ = qv::Time::frameCount();
    // Must come before ShowRows, which reads the bindings back from InputHandler.
    InputHandler::InstallBindings(bindings);
    qv::PersistentFolder folder;
    std::string error;
    if (!bindings.Save(folder, error)) {
        std::string path;
        std::string pathError;
        // If the full path cannot be worked out, the warning still names the file.
        if (!folder.PathOf(ControlBindings::kFileName, path, pathError)) path = ControlBindings::kFileName;
        qv::Log::Warning("Controls file " + path + ": " + error + "; the new controls play until the game closes");
        // Replaces the message asked for, so a failed save hides the note about a swap. The swap
        // itself still stands.
        message = Message::SaveFailed;
    }
    message_ = message;
    swapped_ = swapped;
    ShowRows();
    ShowMessage();
    Sounds::PlayButtonClick();
}

// ---- What the panel shows ----

TextKey ControlsPanel::NameKey(Operation operation) {
    switch (operation) {
    case Operation::Place: return TextKey::ACTION_PLACE;
    case Operation::Back: return TextKey::ACTION_BACK;
    case Operation::Up: return TextKey::ACTION_UP;
    case Operation::Down: return TextKey::ACTION_DOWN;
    case Operation::Right: return TextKey::ACTION_RIGHT;
    case Operation::Left: return TextKey::ACTION_LEFT;
    case Operation::Options: return TextKey::ACTION_OPTIONS;
    case Operation::LevelSelect: return TextKey::ACTION_LEVEL_SELECT;
    case Operation::Hint: return TextKey::ACTION_HINT;
    }
    // Reached only by a value outside the enumeration.
    return TextKey::ACTION_PLACE;
}

// Without a child name the text is looked for from the holder itself. Null comes back when the
// holder, the child or the text is absent, and the callers then skip that label.
qv::Text* ControlsPanel::Label(qv::GameObject* holder, const char* child) {
    if (!holder) return nullptr;
    qv::GameObject* at = child ? holder->FindChild(child) : holder;
    return at ? at->GetComponentInChildren<qv::Text>(true) : nullptr;
}

void ControlsPanel::SetTranslated(qv::Text* label, TextKey key, std::string text) {
    if (!label) return;
    // The label's language comes from the key's dictionary rather than from the text, so both must
    // belong to the same key.
    label->language = LanguageManager::LabelLanguage(LanguageManager::getUserLanguageForDict(LanguageManager::Dict(key)));
    label->SetText(std::move(text));
}

void ControlsPanel::UpdateStrings() {
    SetTranslated(Label(titleText.get()), TextKey::CONTROLS_TITLE, LanguageManager::GetTranslated(TextKey::CONTROLS_TITLE));
    SetTranslated(Label(resetButton.get()), TextKey::CONTROLS_RESET, LanguageManager::GetTranslated(TextKey::CONTROLS_RESET));
    ShowRows();
    ShowMessage();
}

void ControlsPanel::ShowRows() {
    const ControlBindings bindings = InputHandler::Bindings();
    for (size_t i = 0; i < rows.size() && i < ControlBindings::kOperations.size(); ++i) {
        qv::GameObject* row = rows[i].get();
        if (!row) continue;
        const Operation operation = ControlBindings::kOperations[i];
        // False for all rows while nothing is waiting, since an empty optional never equals an
        // operation.
        const bool waiting = waiting_ == operation;
        if (auto* image = row->GetComponent<qv::UiImage>()) image->SetSprite(waiting ? waitingSprite : rowSprite);
        if (qv::Text* name = Label(row, "Name")) {
            const TextKey key = NameKey(operation);
            SetTranslated(name, key, LanguageManager::GetTranslated(key));
            // A name starts where its reader starts.
            name->alignment = RightToLeft(key) ? qv::TextAlignment::Right : qv::TextAlignment::Left;
        }
        const std::optional<SDL_Keycode> key = bindings.FirstKey(operation);
        const std::optional<SDL_GameControllerButton> button = bindings.FirstButton(operation);
        // Amber on stone while it shows them; dark on the amber row that waits for new ones.
        const qv::Color shade = waiting ? kPanelColour : kAccentColour;
        if (qv::Text* keyLabel = Label(row, "Key")) {
            // A waiting row shows "?" whatever it had before; otherwise the first key is shown, or
            // "-" when there is none.
            keyLabel->SetText(waiting ? "?" : key ? ControlBindings::KeyLabel(*key) : "-");
            keyLabel->SetColor(shade);
        }
        if (qv::Text* buttonLabel = Label(row, "Button")) {
            buttonLabel->SetText(waiting ? "?" : button ? ControlBindings::ButtonLabel(*button) : "-");
            buttonLabel->SetColor(shade);
        }
    }
}

void ControlsPanel::ShowMessage() {
    qv::Text* label = Label(hintText.get());
    if (!label) return;
    TextKey key = TextKey::CONTROLS_HELP;
    std::string text;
    switch (message_) {
    case Message::Help: key = TextKey::CONTROLS_HELP; break;
    case Message::Waiting:
        // Directions take no controller button, so their prompt asks for a key alone.
        key = waiting_ && !ControlBindings::HasButtons(*waiting_) ? TextKey::CONTROLS_WAITING_KEY : TextKey::CONTROLS_WAITING;
        break;
    case Message::Swapped: key = TextKey::CONTROLS_SWAPPED; break;
    case Message::ResetDone: key = TextKey::CONTROLS_RESET_DONE; break;
    case Message::SaveFailed: key = TextKey::CONTROLS_SAVE_FAILED; break;
    }
    text = LanguageManager::GetTranslated(key);
    if (message_ == Message::Swapped && swapped_) {
        const std::string name = LanguageManager::GetTranslated(NameKey(*swapped_));
        const size_t at = text.find("{action}");
        // 8 is the length of "{action}". With Hint as the swapped operation, "Swapped with
        // {action}." becomes "Swapped with Hint."; a translation without the mark is shown
        // unchanged.
        if (at != std::string::npos) text.replace(at, 8, name);
    }
    SetTranslated(label, key, text);
    label->alignment = qv::TextAlignment::Center;
}

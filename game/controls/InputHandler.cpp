/*
 * Turns key and controller actions into tower moves and menu steps. Each frame HandleButtons picks
 * one course: the options and level select actions come first, then an open menu, then play. In
 * play, MoveGameplaySelector takes a tower through the tower button and glides it from cell to
 * cell until PlaceTower or CancelOrReturn finishes the move. In a menu, HandleOptionsControls
 * moves a cursor from one selectable to the next. isSelectingByHandler marks a tower held by key,
 * and the spawner also reads it through shouldBlockMouse.
 */
#include "game/controls/InputHandler.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ActionMap.h"
#include "engine/input/ControllerService.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/audio/Sounds.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/controls/AlternativeNavigation.h"
#include "game/controls/ControlBindings.h"
#include "game/controls/ControlsPanel.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/PlaceTower.h"
#include "game/platform/AndroidTvChecker.h"
#include "game/platform/SdlRumbleVibration.h"
#include "game/platform/Vibration.h"

qv::EngineWide<qv::Ref<InputHandler>> InputHandler::inst;
qv::EngineWide<qv::ControllerService*> InputHandler::inputManagerInstance{nullptr};
qv::EngineWide<std::shared_ptr<Vibration>> InputHandler::vibration;
qv::EngineWide<std::optional<ControlBindings>> InputHandler::installedBindings;

namespace {

using Operation = ControlBindings::Operation;

const char* Action(Operation o) { return ControlBindings::Name(o); }

bool Down(Operation o) {
    const qv::ActionMap& actions = qv::ActionMap::Current();
    // The binding is tested first, so an action that is not bound counts as not pressed.
    return actions.IsBound(Action(o)) && actions.GetActionDown(Action(o));
}

bool Repeating(Operation o) {
    const qv::ActionMap& actions = qv::ActionMap::Current();
    return actions.IsBound(Action(o)) && actions.GetActionRepeating(Action(o));
}

// The board's cells are 1.2 units wide, the lower left one centred at (-2.3, -1.9).
qv::Vec3 CellCentre(int x, int y) { return {1.2f * x - 2.3f, 1.2f * y - 1.9f, 0}; }

// The % operator keeps the sign in C++, so the size is added once more: for -1 and 5 it goes -1,
// then 4, then 4. A step left from column 0 thus lands in column 4.
int Wrap(int value, int size) { return ((value % size) + size) % size; }

qv::Vec3 AboveButton(const EventTriggerProxy& button) {
    qv::Vec3 p = button.transform().position();
    p.y += 0.1f;
    return p;
}

qv::Vec2 Centre(const qv::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

} // namespace

// ---- Life cycle ----

void InputHandler::Awake() {
    // The first handler keeps the slot, and a second one does not replace it while the first is
    // there.
    if (!inst.value()) inst = qv::Ref<InputHandler>(this);
}

void InputHandler::Start() {
    ts = gameObject().GetComponent<TowerSpawnerPro>();
    gm = gameObject().GetComponent<GameManager>();
    if (TowerSpawnerPro* spawner = ts.get()) {
        qv::Ref<InputHandler> self(this);
        // Once the handler is gone the reference is empty, and the mouse is no longer blocked.
        spawner->shouldBlockMouse = [self] { return self && self->isSelectingByHandler; };
    }
    SetUpControllerInput();
}

void InputHandler::OnDestroy() {
    // Only the handler that holds the slot empties it, so destroying another one leaves inst as it
    // is.
    if (inst.value().get() == this) inst = qv::Ref<InputHandler>();
}

void InputHandler::SetUpControllerInput() {
    // The stored service also marks that the bindings were installed. A later handler finds it
    // set, keeps the installed bindings and only fetches its player.
    if (!inputManagerInstance) {
        inputManagerInstance = &qv::ControllerService::Current();
        InstallBindings();
    }
    player = inputManagerInstance.value()->GetPlayer(0);
    if (LevelSelectMenu* menus = Menus()) {
        qv::Ref<InputHandler> self(this);
        // The menu may still report itself as shown after this call. The flag makes OptionsOpen
        // answer false from here on, so the menu takes no more input while it closes.
        menus->onHideOptions = [self] {
            if (!self) return;
            self->HideCursor();
            self->optionsClosing_ = true;
        };
        menus->onHideLevelSelect = [self] {
            if (!self) return;
            self->HideCursor();
            self->levelsClosing_ = true;
        };
    }
}

void InputHandler::InstallBindings() { InstallBindings(ControlBindings::Load(qv::PersistentFolder())); }

void InputHandler::InstallBindings(const ControlBindings& bindings) {
    qv::ControllerPlayer* pad = qv::ControllerService::Current().GetPlayer(0);
    bindings.Install(qv::ActionMap::Current(), pad, TvBox());
    installedBindings = bindings;
}

ControlBindings InputHandler::Bindings() {
    const std::optional<ControlBindings>& installed = installedBindings.value();
    // Until InstallBindings has run there is nothing stored, and callers get the defaults.
    return installed ? *installed : ControlBindings::Defaults();
}

bool InputHandler::TvBox() { return AndroidTvChecker::IsAndroidOrFireTv(); }

LevelSelectMenu* InputHandler::Menus() { return LevelSelectMenu::instance.get(); }

// ---- Bindings ----

bool InputHandler::ButtonPlace() const { return Down(Operation::Place); }
bool InputHandler::ButtonBack() const { return Repeating(Operation::Back); }
bool InputHandler::ButtonUp() const { return Repeating(Operation::Up); }
bool InputHandler::ButtonDown() const { return Repeating(Operation::Down); }
bool InputHandler::ButtonRight() const { return Repeating(Operation::Right); }
bool InputHandler::ButtonLeft() const { return Repeating(Operation::Left); }
bool InputHandler::ButtonOptions() const { return Down(Operation::Options); }
// On a TV box this action is ignored, but the level select can still be opened there by pressing
// down with no tower held.
bool InputHandler::ButtonLevelSelect() const { return !TvBox() && Down(Operation::LevelSelect); }

// ---- Every frame ----

void InputHandler::Update() { HandleButtons(); }

void InputHandler::HandleButtons() {
    if (!gm) return;
    // A key or button being chosen for a binding plays nothing else.
    if (ControlsPanel::TakesInput()) return;
    // A tower taken by key that is gone (undone by the pointer, a level change) ends the key move.
    if (isSelectingByHandler && !(ts && ts->draggedTowerInstance)) EndKeyMove();
    if (ButtonOptions()) {
        // The held tower goes back before the menu opens. Once a menu is open, HandleButtons
        // returns before GameplayControls, so the tower could not be moved or placed from there.
        if (isSelectingByHandler) CancelOrReturn();
        OpenOptions();
        return;
    }
    if (ButtonLevelSelect()) {
        if (isSelectingByHandler) CancelOrReturn();
        OpenLevelSelect();
        return;
    }
    LevelSelectMenu* menus = Menus();
    if (menus && OptionsOpen()) {
        if (ButtonBack()) {
            // Back leaves the controls panel for the options, and the options from there.
            if (!ControlsPanel::CloseIfOpen()) menus->HideOptions();
        } else {
            HandleOptionsControls();
        }
        return;
    }
    if (menus && LevelsOpen()) {
        if (ButtonBack()) menus->HideLevels();
        else HandleOptionsControls();
        return;
    }
    // Reached also while a menu is closing, because OptionsOpen and LevelsOpen are then already
    // false.
    GameplayControls();
}

void InputHandler::GameplayControls() {
    // Place counts only while a tower is held by key, and it is tested before back and the
    // directions, so it wins when several are pressed in one frame.
    if (isSelectingByHandler && ButtonPlace()) {
        PlaceTower();
        return;
    }
    if (ButtonBack()) {
        CancelOrReturn();
        return;
    }
    // Up wins over down and right over left, but the two axes are independent, so up and right
    // together make one diagonal step.
    movement.y = ButtonUp() ? 1 : ButtonDown() ? -1 : 0;
    movement.x = ButtonRight() ? 1 : ButtonLeft() ? -1 : 0;
    if (movement == GridPosition{}) return;
    MoveGameplaySelector(movement.x, movement.y);
    movement = {};
}

// ---- The tower moved by key ----

void InputHandler::MoveGameplaySelector(int x, int y) {
    EventTriggerProxy* button = gm ? gm->towerButton.get() : nullptr;
    if (!isSelectingByHandler && y != 0) {
        // Up and down never take a tower: they open the menus.
        if (y > 0) OpenOptions();
        else OpenLevelSelect();
        return;
    }
    if (!isSelectingByHandler) {
        // A refused pick returns false before any state changes, so the next sideways press simply
        // tries again.
        if (!button || !button->PickTower(nullptr)) return;
        gm->DestroyTutorialGhost();
        isSelectingByHandler = true;
        curentlySelectedTile = {};
        // The press that takes the tower does not also count as a step. The tower glides to cell
        // (0, 0), the lower left one, whichever side was pressed.
        x = y = 0;
        firstStep_ = true;
    }
    qv::GameObject* tower = ts ? ts->draggedTowerInstance.get() : nullptr;
    if (ts && ts->autoMove) {
        // The tutorial glides the tower to its own tile and builds it there.
        if (tower && button) tower->transform().SetPosition(AboveButton(*button));
        PlaceTower();
        return;
    }
    if (!isSelectingByHandler || !tower) return;

    // The board is 5 columns by 4 rows and wraps at its edges: right from (4, 2) gives (0, 2), and
    // up from (1, 3) gives (1, 0).
    curentlySelectedTile.x = Wrap(curentlySelectedTile.x + x, 5);
    curentlySelectedTile.y = Wrap(curentlySelectedTile.y + y, 4);
    Tileset* board = ts->tileset.get();
    currentTile = board ? board->GetTileAt(curentlySelectedTile.x, curentlySelectedTile.y, true) : nullptr;
    // The previous glide is finished before a new one starts, so that two tweens do not move the
    // tower at once when steps follow quickly.
    towerMove_.Complete();
    if (firstStep_ && button) tower->transform().SetPosition(AboveButton(*button));
    // Where the board gives no tile, the cell's computed centre is used instead. Cell (2, 1) has
    // its centre at (0.1, -0.7), and the lift below makes that (0.1, -0.6).
    qv::Vec3 to = currentTile ? currentTile->transform().position()
                              : CellCentre(curentlySelectedTile.x, curentlySelectedTile.y);
    to.y += 0.1f;
    // The tower keeps its own depth, as the target's z comes from the tile or is 0.
    to.z = tower->transform().position().z;
    towerMove_ = qv::Tweens::Move(tower->transform(), to, STEP_TIME).SetEase(qv::Ease::OutSine).SetTarget(tower);
    previousTile = currentTile;
    Sounds::PlayTowerChange();
    if (!firstStep_) {
        const qv::Vec3 s = tower->transform().localScale();
        Squeeze::Play(tower->transform(), 0.5f, 1, s.x, s.y);
    }
    firstStep_ = false;
}

// The leading :: on the command is needed, since a plain PlaceTower in this class means this
// method. The command's result is not looked at: the rumble and the end of the key move follow
// whether or not a tower was built.
void InputHandler::PlaceTower() {
    // The one move command builds it, with the same checks and refusals as a drop by hand.
    if (GameManager* manager = gm.get())
        ::PlaceTower(curentlySelectedTile.x, curentlySelectedTile.y).Execute(*manager);
    VibrateDelayed(VIBRATE_DELAY, VIBRATE_LEVEL, VIBRATE_TIME);
    if (Tile* tile = previousTile.get()) tile->CancelBuildTarget(nullptr, false);
    if (Tile* tile = currentTile.get()) tile->CancelBuildTarget(nullptr, false);
    // This comes last because it clears the cell and the tiles that the steps above still read.
    EndKeyMove();
}

// Back has two meanings: with a tower held it sends the tower back, otherwise it restarts the
// level, provided the restart button can be used. When neither applies, it leaves everything
// untouched.
void InputHandler::CancelOrReturn() {
    if (isSelectingByHandler) {
        if (EventTriggerProxy* button = gm ? gm->towerButton.get() : nullptr) button->PlaceTower(true);
    } else if (gm && gm->restartButton && gm->restartButton->IsInteractable()) {
        gm->Restart();
    } else {
        return;
    }
    if (Tile* tile = previousTile.get()) tile->CancelBuildTarget(nullptr, false);
    if (Tile* tile = currentTile.get()) tile->CancelBuildTarget(nullptr, true);
    EndKeyMove();
}

// Resets only this handler's own state and does not touch the tower, so callers build it or send
// it back first. HandleButtons also calls it when the tower has already gone.
void InputHandler::EndKeyMove() {
    isSelectingByHandler = false;
    curentlySelectedTile = {};
    currentTile.reset();
    previousTile.reset();
    firstStep_ = false;
}

// ---- Menus ----

void InputHandler::OpenOptions() {
    LevelSelectMenu* menus = Menus();
    if (!menus) return;
    // The other menu is hidden first, so the two are not open together. Asking for the options
    // while they show hides them, which makes the action a toggle.
    if (menus->LevelsShown()) menus->HideLevels();
    if (menus->OptionsShown()) {
        menus->HideOptions();
        return;
    }
    menus->ShowOptions();
    // A flag left from an earlier closing would make OptionsOpen answer false and the newly shown
    // menu deaf to input.
    optionsClosing_ = false;
    if (qv::GameObject* first = firstSelectedOptions.get()) UpdateCursor(*first);
}

void InputHandler::OpenLevelSelect() {
    LevelSelectMenu* menus = Menus();
    if (!menus) return;
    if (menus->OptionsShown()) menus->HideOptions();
    if (menus->LevelsShown()) {
        menus->HideLevels();
        return;
    }
    menus->ShowLevels();
    levelsClosing_ = false;
    if (qv::GameObject* first = GetAlternative(firstSelectedLevelSelect)) UpdateCursor(*first);
}

bool InputHandler::OptionsOpen() {
    LevelSelectMenu* menus = Menus();
    const bool shown = menus && menus->OptionsShown();
    // The closing flag lasts only until the menu has really gone, so the next opening starts
    // without it.
    if (!shown) optionsClosing_ = false;
    return shown && !optionsClosing_;
}

bool InputHandler::LevelsOpen() {
    LevelSelectMenu* menus = Menus();
    const bool shown = menus && menus->LevelsShown();
    // The level select stays when it may not be closed (after a win).
    if (!shown || (gm && !gm->canHideOptions)) levelsClosing_ = false;
    return shown && !levelsClosing_;
}

qv::GameObject* InputHandler::OpenWindow() const {
    LevelSelectMenu* menus = Menus();
    if (!menus) return nullptr;
    if (menus->OptionsShown()) return menus->optionsMenu.get();
    if (menus->LevelsShown()) return menus->levelSelect.get();
    return nullptr;
}

void InputHandler::HandleOptionsControls() {
    qv::GameObject* selected = currentlySelectedButton.get();
    // After HideCursor nothing is selected, and the menu ignores place and the directions until
    // UpdateCursor sets a button.
    if (!selected) return;
    if (ButtonPlace()) {
        // As if it were clicked.
        if (qv::EventSystem* events = qv::EventSystem::current()) {
            // Submit takes no target, so the button under the cursor has to be made the selected
            // one first.
            events->SetSelected(selected);
            events->Submit();
        }
        return;
    }
    qv::GameObject* target = nullptr;
    if (ButtonUp()) target = GetSelectableOrAlternative(selected, qv::MoveDirection::Up, true);
    else if (ButtonDown()) target = GetSelectableOrAlternative(selected, qv::MoveDirection::Down, true);
    // The sideways test runs second and overwrites what up or down found, so the cursor makes one
    // move per frame at most.
    if (ButtonRight()) target = GetSelectableOrAlternative(selected, qv::MoveDirection::Right, true);
    else if (ButtonLeft()) target = GetSelectableOrAlternative(selected, qv::MoveDirection::Left, true);
    if (target && target->activeInHierarchy()) UpdateCursor(*target);
}

qv::GameObject* InputHandler::GetSelectableOrAlternative(qv::GameObject* source, qv::MoveDirection direction,
                                                         bool hasDirection) const {
    if (!source) return nullptr;
    if (!hasDirection) return source;
    auto* selectable = source->GetComponent<qv::Selectable>();
    qv::Selectable* neighbour = selectable ? selectable->FindSelectable(direction, OpenWindow()) : nullptr;
    // A neighbour found by the interface comes first. The button's own list for that direction is
    // used only when there is none or it is hidden, and null means the cursor stays where it is.
    if (IsSelectableValidTarget(neighbour)) return &neighbour->gameObject();
    auto* alternatives = source->GetComponent<AlternativeNavigation>();
    if (!alternatives) return nullptr;
    switch (direction) {
    case qv::MoveDirection::Up: return GetAlternative(alternatives->alternativeUp);
    case qv::MoveDirection::Down: return GetAlternative(alternatives->alternativeDown);
    case qv::MoveDirection::Left: return GetAlternative(alternatives->alternativeLeft);
    case qv::MoveDirection::Right: return GetAlternative(alternatives->alternativeRight);
    }
    return nullptr;
}

qv::GameObject* InputHandler::GetAlternative(const std::vector<qv::Ref<qv::Selectable>>& list) {
    // The order of the list is its priority: the first entry that is present and active wins.
    for (const qv::Ref<qv::Selectable>& entry : list)
        if (IsSelectableValidTarget(entry.get())) return &entry->gameObject();
    return nullptr;
}

bool InputHandler::IsSelectableValidTarget(const qv::Selectable* selectable) {
    // A button under an inactive parent is refused too, since activity is asked for the whole
    // hierarchy.
    return selectable && selectable->gameObject().activeInHierarchy();
}

void InputHandler::UpdateCursor(qv::GameObject& button) {
    currentlySelectedButton = &button;
    if (qv::EventSystem* events = qv::EventSystem::current()) {
        events->SetSelected(nullptr);
        events->SetSelected(&button);
    }
    qv::GameObject* c = cursor.get();
    if (!c) return;
    // Where the cursor was, from the new button's centre: it glides from there.
    const bool wasShown = c->activeInHierarchy();
    // The old place has to be measured before SetParent, which ties the cursor to the new button,
    // just as wasShown has to be read before SetActive.
    const qv::Vec2 from = Centre(qv::CanvasRectOf(*c));
    c->SetActive(true);
    c->SetParent(&button, false);
    cursorMove_.Complete();
    auto* rect = c->GetComponent<qv::RectTransform>();
    if (rect) {
        const qv::Vec2 to = Centre(qv::CanvasRectOf(button));
        const qv::Vec2 offset{from.x - to.x, from.y - to.y};
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        // With the old centre at (100, 300) and the new one at (100, 220), the offset is (0, 80),
        // which glides to (0, 0). A cursor that was hidden, or is further away than
        // CURSOR_SNAP_DISTANCE, starts at (0, 0) instead.
        rect->anchoredPosition = offset;
        if (!wasShown || distance > CURSOR_SNAP_DISTANCE) {
            rect->anchoredPosition = {0, 0};
        } else {
            qv::Ref<qv::RectTransform> r(rect);
            cursorMove_ = qv::Tweens::To([r] { return r ? qv::Vec3{r->anchoredPosition.x, r->anchoredPosition.y, 0} : qv::Vec3{}; },
                                         [r](qv::Vec3 v) {
                                             if (r) r->anchoredPosition = {v.x, v.y};
                                         },
                                         qv::Vec3{0, 0, 0}, STEP_TIME)
                              .SetEase(qv::Ease::OutSine)
                              .SetTarget(c);
        }
    }
    // The resting scale is read once, with zero meaning not read yet. Read on every move, it could
    // be a scale caught in the middle of a squeeze.
    if (cursorScale.x == 0 && cursorScale.y == 0) {
        const qv::Vec3 s = c->transform().localScale();
        cursorScale = {s.x, s.y};
    }
    // The running squeeze is stopped first, so two of them do not write the cursor's scale
    // together.
    cursorSqueeze_.Kill();
    cursorSqueeze_ = Squeeze::Play(c->transform(), 0.5f, 1, cursorScale.x, cursorScale.y);
    Sounds::PlayBtnChange();
}

void InputHandler::HideCursor() {
    if (qv::GameObject* c = cursor.get()) c->SetActive(false);
    currentlySelectedButton.reset();
}

// ---- Rumble ----

void InputHandler::VibrateDelayed(float delay, float level, float time) { StartRoutine(Vibrate(delay, level, time)); }

qv::Routine InputHandler::Vibrate(float delay, float level, float time) {
    co_await qv::Wait{delay};
    // Read after the wait, so a vibration set during the delay is the one used. With none set, an
    // SDL one is made for this rumble alone and not stored.
    std::shared_ptr<Vibration> rumble = vibration.value();
    if (!rumble) rumble = std::make_shared<SdlRumbleVibration>();
    rumble->Vibrate(level, time);
}

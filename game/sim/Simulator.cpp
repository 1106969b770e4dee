/*
 * Plays a script of actions on the game's own scenes, headless, and reports the state as lines of
 * JSON. Run parses the script, opens the level, then calls Perform for each action and State for
 * the output. Perform turns an action into a command or into injected pointer, key or controller
 * input, with a frame stepped after each event so that the game reads it; Settle then runs frames
 * until IsSettled finds nothing under way. Open must succeed first, since it creates the engine,
 * the runner and the log capture that the other methods work on.
 */
#include "game/sim/Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/controls/InputHandler.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/board/LevelFile.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/content/Catalogue.h"
#include "game/content/LVLsettings.h"
#include "game/controls/BoxController.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerBox.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "game/level/Hint.h"
#include "game/level/LevelPackButtonScript.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/PlaceTower.h"
#include "game/progress/SaveControl.h"
#include "game/level/HouseBuildingManager.h"
#include "game/rules/Goals.h"
#include "game/board/TowerScript.h"
#include "game/sim/LevelSceneSource.h"
#include "game/sim/SimState.h"

namespace fs = std::filesystem;

namespace {

// Unscoped, so the values pass as the plain int that PointerTo takes.
enum PointerPhase { kMove, kDown, kUp };

// Letters map to SDL's lower-case codes, the only ones SDL has for letter keys. A name outside the
// table gives SDLK_UNKNOWN, which PressKey would still send; SimAction::Parse keeps such names
// out.
SDL_Keycode KeyCode(const std::string& name) {
    static const std::pair<const char*, SDL_Keycode> keys[] = {
        {"Return", SDLK_RETURN}, {"Escape", SDLK_ESCAPE}, {"Backspace", SDLK_BACKSPACE},
        {"Up", SDLK_UP},         {"Down", SDLK_DOWN},     {"Left", SDLK_LEFT},
        {"Right", SDLK_RIGHT},   {"W", SDLK_w},           {"A", SDLK_a},
        {"S", SDLK_s},           {"D", SDLK_d},           {"P", SDLK_p},
        {"O", SDLK_o}};
    for (const auto& [n, code] : keys)
        if (name == n) return code;
    return SDLK_UNKNOWN;
}

// Knows the names of SimAction::PadButtonNames; for others the result is SDL's invalid button.
SDL_GameControllerButton PadButton(const std::string& name) {
    static const std::pair<const char*, SDL_GameControllerButton> buttons[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},
        {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},
        {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"Start", SDL_CONTROLLER_BUTTON_START},
        {"LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {"L3", SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {"R3", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {"Up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& [n, button] : buttons)
        if (name == n) return button;
    return SDL_CONTROLLER_BUTTON_INVALID;
}


} // namespace

// Only keeps the options. All that can fail is left to Open, which can report why.
Simulator::Simulator(SimOptions options) : options_(std::move(options)) {}

// The runner was built on a reference to the engine, so it goes first, and the catalogue handed to
// the game's start outlives both. The temporary data folder is a member released after this body,
// so it is still there while the engine shuts down.
Simulator::~Simulator() {
    runner_.reset();
    engine_.reset();
    catalogue_.reset();
}

// Null while no level controller exists, so each caller has to allow for that.
GameManager* Simulator::Manager() const {
    return GameManager::instance ? GameManager::instance.get() : nullptr;
}

// Each step builds on the one before: data folder, engine, content, picture backend, game scene,
// level. A false return can leave the engine half set up, so the simulator is then fit only to be
// destroyed.
bool Simulator::Open(std::string& error) {
    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        // Kept in a member, as the folder must last as long as the engine that saves into it.
        tempDataDir_.emplace("quorvane-sim");
        if (tempDataDir_->path().empty()) {
            error = "cannot make a temporary data folder";
            return false;
        }
        dataDir = tempDataDir_->path();
    }

    qv::EngineOptions engineOptions;
    engineOptions.seed = options_.seed;
    // The run then depends on its options and not on the shell it was started from.
    engineOptions.readEnvironment = false;
    engineOptions.stderrLevel = qv::LogLevel::Warning;
    engine_ = std::make_unique<qv::Engine>(engineOptions);
    engine_->application.persistentDataPath = dataDir;
    engine_->application.platform = options_.platform;
    // The engine's log owns the sink; capture_ only borrows it and is valid as long as engine_
    // lives.
    capture_ = static_cast<qv::CaptureSink*>(engine_->log.AddSink(std::make_unique<qv::CaptureSink>()));
    runner_ = std::make_unique<qv::HeadlessRunner>(
        *engine_, options_.fixedStep ? qv::HeadlessRunner::Mode::FixedStep : qv::HeadlessRunner::Mode::FastForward);

    fs::path assets = options_.assets;
    if (!GameContent::Prepare(*engine_, assets.string(), qv::AudioOutput::Silent)) {
        error = "the game's content in " + assets.string() + " is broken (see the log above)";
        return false;
    }

    // Both sizes must be above 0. Otherwise there is no backend and Picture returns false.
    if (options_.pictureWidth > 0 && options_.pictureHeight > 0) {
        auto backend = qv::OffscreenBackend::Create(options_.pictureWidth, options_.pictureHeight);
        if (!backend) {
            error = "no offscreen renderer for the picture";
            return false;
        }
        engine_->System<qv::RenderSystem>().SetBackend(std::move(backend));
    }

    GameStart::Options start{.assets = assets, .catalogue = options_.catalogue, .levelDirs = options_.levelDirs,
                             .levelFile = options_.levelFile, .scene = options_.scene};
    std::string levelScene;
    if (!GameStart::Prepare(*engine_, start, catalogue_, levelScene, error)) return false;
    if (!GameStart::OpenGameScene(*engine_, error)) return false;
    // Gives the game scene a frame to come up before a level is chosen in it.
    runner_->StepFrame(qv::HeadlessRunner::kFrameStep);
    // Lines logged before this point belong to the start of the game and stay out of the state's
    // "log".
    logStart_ = capture_->lines.size();
    if (!GameStart::ChooseLevel(*engine_, levelScene, error)) return false;
    runner_->StepFrame(qv::HeadlessRunner::kFrameStep);
    // ChooseLevel returning true does not prove that the scene opened; the name of the active
    // scene after a frame does.
    if (engine_->scenes.GetActiveScene().name() != levelScene) {
        error = "the level scene '" + levelScene + "' could not be opened";
        return false;
    }
    // The result is not checked: a level that does not settle in time still opens, and its state
    // says "settled": false.
    Settle();
    return true;
}

// Read from the win tint, so a win counts from the moment the game shows it.
bool Simulator::IsWon() const {
    GameManager* gm = Manager();
    return gm && gm->tintShown;
}

// True once the game waits for the player. Each test rules out one thing still under way, and
// their order matters: an early `return true` or a held tower's answer skips all the tests below
// it.
bool Simulator::IsSettled() const {
    // Comes first, because the manager found now may belong to the scene about to be replaced.
    if (engine_->scenes.hasPendingLoads()) return false;
    GameManager* gm = Manager();
    // A scene without a level controller has no turn, drag or tray to wait for.
    if (!gm) return true;
    // A handle can remain after its routine has ended, so it is also asked whether the routine
    // still runs.
    if (gm->nextTurnRoutine && engine_->routines.IsRunning(gm->nextTurnRoutine)) return false;
    // A resumed level has settled once its history has been built again.
    if (gm->levelResume.busy()) return false;
    // A tower held by keys or the controller waits for the player's next press once it has
    // reached its tile.
    if (InputHandler* keys = InputHandler::inst.value().get(); keys && keys->isSelectingByHandler)
        return !keys->IsMovingTower();
    if (TowerSpawnerPro::dragging || (gm->towerspawner && gm->towerspawner->draggedTowerInstance)) return false;
    // Waits out both lock timers, so that the next action does not meet a button that is still
    // locked.
    if (gm->restartButtonLockTimer > 0 || gm->buildTowerButtonLockTime > 0) return false;
    if (Hint* hint = Hint::instance.value().get(); hint && hint->Pending()) return false;
    // Must stand before the button tests: a won level is settled whatever the tower button shows.
    if (IsWon()) return true;
    EventTriggerProxy* button = gm->towerButton.get();
    if (!button) return true;
    if (button->drag || button->drop) return false;
    // Offered and unlocked: the cover is open and the button takes presses. The button is
    // enabled by the cover's flash a moment after the cover opens, so both are waited for.
    if (button->towerPrefab && !button->locked) {
        // A button object without a Button component has nothing to wait for and counts as ready.
        qv::Button* press = button->ButtonComponent();
        return !press || press->enabled();
    }
    // The tray has no tower left: every box has passed the gate. The button keeps the last
    // tower it offered, under its closed cover, once that tower has been built.
    BoxController* tray = gm->boxController.get();
    // Reached only when nothing is offered or the button is locked. Without a tray no further
    // tower can come from it, so what remains is whether the button still holds one.
    if (!tray) return !button->towerPrefab;
    // A slot of 0 or more is a box still in the tray, whose tower is yet to be offered. Slots -1,
    // -1, 2 mean keep waiting; all at -1 mean the tray is used up.
    for (const auto& box : tray->boxes)
        if (box && box->SlotId() >= 0) return false;
    return true;
}

// Gives up after kSettleLimit. That is no error: the outcome is kept for the state's "settled",
// and the next action is played all the same.
bool Simulator::Settle() {
    settled_ = runner_->RunUntil([this] { return IsSettled(); }, kSettleLimit);
    return settled_;
}

void Simulator::InputFrame() { runner_->StepFrame(qv::HeadlessRunner::kFrameStep); }

// Sends one pointer event and steps one frame. On a mobile platform the event goes out as touch 0
// and as mouse input together; a move with no finger down sends neither there, yet still takes its
// frame.
bool Simulator::PointerTo(qv::Vec2 screen, int phase) {
    auto& input = engine_->System<qv::Input>();
    const bool touch = qv::Application::isMobilePlatform();
    if (touch) {
        if (phase == kDown) input.InjectTouch(0, qv::TouchPhase::Began, screen);
        else if (phase == kUp) input.InjectTouch(0, qv::TouchPhase::Ended, screen);
        else if (pointerDown_) input.InjectTouch(0, qv::TouchPhase::Moved, screen);
    }
    // On a device SDL also turns every touch into mouse events, so the pointer stays where the
    // finger was lifted (the drop on a touch screen is confirmed there 0.2 s later).
    if (!touch || pointerDown_ || phase == kDown) {
        // The move goes ahead of the button event, so the press or release happens at this point
        // and not at the previous one.
        input.InjectMouseMove(screen.x, screen.y);
        if (phase == kDown) input.InjectMouseButtonDown(SDL_BUTTON_LEFT);
        if (phase == kUp) input.InjectMouseButtonUp(SDL_BUTTON_LEFT);
    }
    // Changed only after the events are sent: a lift on a touch platform needs pointerDown_ still
    // true above, or the mouse button would never be released.
    if (phase == kDown) pointerDown_ = true;
    if (phase == kUp) pointerDown_ = false;
    InputFrame();
    return true;
}

// The centre of the object's rectangle, taken through its canvas into screen pixels. An object
// outside a canvas gives false and leaves `out` as it was.
bool Simulator::ScreenPointOf(const qv::GameObject& uiObject, qv::Vec2& out) const {
    const qv::Canvas* canvas = uiObject.GetComponentInParent<qv::Canvas>();
    if (!canvas) return false;
    qv::Rect rect = canvas->CanvasToScreen(qv::CanvasRectOf(uiObject), qv::CurrentScreenSize());
    out = rect.center();
    return true;
}

// Drags from the centre of the tower button to a world point, in five pointer events and so five
// frames. With no button or camera it warns and sends nothing. The target is projected once,
// before the press, so a camera that moves during the drag is not followed.
void Simulator::Drag(qv::Vec3 world) {
    GameManager* gm = Manager();
    EventTriggerProxy* button = gm ? gm->towerButton.get() : nullptr;
    qv::Vec2 from;
    if (!button || !ScreenPointOf(button->gameObject(), from)) {
        qv::Log::Warning("sim: there is no tower button to press");
        return;
    }
    qv::Camera* camera = qv::Camera::main();
    if (!camera) {
        qv::Log::Warning("sim: there is no camera to aim the pointer with");
        return;
    }
    qv::Vec2 to = camera->WorldToScreenPoint(world);
    // Brings the pointer over the button a frame before it is pressed.
    PointerTo(from, kMove);
    PointerTo(from, kDown);
    // Two moves: the drag controller follows the pointer in the frame after each one.
    PointerTo({(from.x + to.x) / 2, (from.y + to.y) / 2}, kMove);
    // From (100, 40) to (300, 200) the first move stops at (200, 120) and this one reaches the
    // end. The release follows at the same point, a frame later, when the tower has caught up.
    PointerTo(to, kMove);
    PointerTo(to, kUp);
}

// Presses and releases at the centre of the target, holding for at least `holdSeconds`. It goes
// through the pointer like a player's click, so whatever lies on top at that point receives it.
void Simulator::Click(qv::GameObject& target, double holdSeconds) {
    qv::Vec2 at;
    if (!ScreenPointOf(target, at)) {
        qv::Log::Warning("sim: '" + target.name + "' is not on the interface");
        return;
    }
    PointerTo(at, kMove);
    PointerTo(at, kDown);
    // Rounded up so that a hold is not cut short: with a step of 0.016 s, 0.3 s needs 18.75 frames
    // and takes 19. A hold of 0 adds none, and the release comes in the frame after the press.
    int frames = static_cast<int>(std::ceil(holdSeconds / qv::HeadlessRunner::kFrameStep));
    for (int i = 0; i < frames; ++i) InputFrame();
    PointerTo(at, kUp);
}

// Without `settle` the caller gets the game in mid-action, and settled_ still tells of the last
// Settle.
void Simulator::ClickOn(qv::GameObject& uiObject, double holdSeconds, bool settle) {
    Click(uiObject, holdSeconds);
    if (settle) Settle();
}

// Aims at a bare screen point, with no object to look up, and settles afterwards.
void Simulator::ClickAt(qv::Vec2 screen) {
    PointerTo(screen, kMove);
    PointerTo(screen, kDown);
    PointerTo(screen, kUp);
    Settle();
}

// Runs the time and no more: it neither settles nor updates settled_.
void Simulator::RunFor(double seconds) { runner_->RunFor(seconds); }

// Goes back to the engine's start, unlike the "log" of State, which begins at logStart_. Empty
// before Open.
std::vector<std::string> Simulator::AllLogLines() const {
    std::vector<std::string> lines;
    if (capture_)
        for (const auto& line : capture_->lines) lines.push_back(line.text);
    return lines;
}

// Down and up fall in separate frames, so the game sees the key held for a frame before it is let
// go.
void Simulator::PressKey(const std::string& key) {
    auto& input = engine_->System<qv::Input>();
    SDL_Keycode code = KeyCode(key);
    input.InjectKeyDown(code);
    InputFrame();
    input.InjectKeyUp(code);
    InputFrame();
}

// Works on controller player 0 and, when there is none, does nothing and logs nothing.
void Simulator::PressPad(const std::string& button) {
    qv::ControllerPlayer* player = engine_->System<qv::ControllerService>().GetPlayer(0);
    if (!player) return;
    const SDL_GameControllerButton code = PadButton(button);
    player->InjectButton(code, true);
    InputFrame();
    player->InjectButton(code, false);
    InputFrame();
}

// Plays one action and settles. An action that cannot be carried out only logs a warning; it still
// ends in Settle, and the script goes on.
void Simulator::Perform(const SimAction& action) {
    GameManager* gm = Manager();
    const Tileset* modelBoard = gm ? gm->tileset.get() : nullptr;
    // State compares this with the depth afterwards to tell whether a turn was played. From 3 to 4
    // the turn's moves are listed; after an undo, from 3 to 2, they are not.
    depthBefore_ = modelBoard && modelBoard->model ? modelBoard->model->depth() : 0;
    switch (action.kind) {
    case SimAction::Kind::Place: {
        if (!options_.pointer) {
            if (gm) PlaceTower(action.x, action.y).Execute(*gm);
            else qv::Log::Warning("sim: there is no level controller to place a tower with");
            break;
        }
        // The pointer needs a point to aim at, so the cell is turned into its tile's position. The
        // command above works with the cell itself.
        auto* boardObject = qv::GameObject::FindWithTag("Tileset");
        Tileset* board = boardObject ? boardObject->GetComponent<Tileset>() : nullptr;
        Tile* tile = board ? board->GetTileAt(action.x, action.y, false) : nullptr;
        if (!tile) {
            qv::Log::Warning("sim: there is no tile in cell (" + std::to_string(action.x) + ", " +
                             std::to_string(action.y) + ")");
            break;
        }
        Drag(tile->transform().position());
        break;
    }
    // Uses the pointer whatever options_.pointer says, and needs no tile at that point.
    case SimAction::Kind::Drop: Drag({action.wx, action.wy, 0}); break;
    case SimAction::Kind::Undo:
    case SimAction::Kind::Restart: {
        // Undo and restart share one button: a short click undoes a turn, and a hold of 0.3 s asks
        // for the restart.
        qv::Button* restart = gm ? gm->restartButton.get() : nullptr;
        if (!restart) {
            qv::Log::Warning("sim: there is no restart button");
            break;
        }
        Click(restart->gameObject(), action.kind == SimAction::Kind::Restart ? 0.3 : 0.0);
        break;
    }
    // Settle still follows, so the action can last longer than the seconds asked for.
    case SimAction::Kind::Wait: runner_->RunFor(action.seconds); break;
    case SimAction::Kind::Hint:
        // The search runs beside the game; the run waits for it in real time, then the next
        // frames show its answer.
        if (Hint::Show()) Hint::instance.value()->Wait();
        else qv::Log::Warning("sim: no hint can be asked now");
        break;
    case SimAction::Kind::Key: PressKey(action.key); break;
    case SimAction::Kind::Pad: PressPad(action.key); break;
    case SimAction::Kind::Click: {
        qv::GameObject* target = qv::GameObject::Find(action.target);
        if (!target) {
            qv::Log::Warning("sim: there is no '" + action.target + "' shown to click");
            break;
        }
        Click(*target, 0.0);
        break;
    }
    }
    Settle();
}

// The frames stepped here are ordinary ones, so the game moves on while the picture is taken.
// `out` is left alone when there is no backend.
bool Simulator::Picture(qv::Image& out, int frames) {
    auto& render = engine_->System<qv::RenderSystem>();
    qv::RenderBackend* backend = render.backend();
    if (!backend) return false;
    // At least one frame is stepped even for 0 or a negative count, so the pixels read show a
    // frame drawn by this call.
    for (int i = 0; i < std::max(frames, 1); ++i) runner_->StepFrame(qv::HeadlessRunner::kFrameStep);
    out = backend->ReadPixels();
    return true;
}

Simulator::Json Simulator::LevelSelectState() {
    LevelSelectMenu* menu = LevelSelectMenu::instance ? LevelSelectMenu::instance.get() : nullptr;
    // Becomes JSON null, which sets a missing menu apart from a menu that is hidden.
    if (!menu) return nullptr;
    Json l;
    l["shown"] = menu->LevelsShown();
    l["trophy"] = menu->trophy && menu->trophy->activeSelf();
    Json packs = Json::object();
    const std::pair<const char*, App::LevelPack> names[] = {{"winter", App::LevelPack::WINTER},
                                                            {"tileShifting", App::LevelPack::TILE_SHIFTING},
                                                            {"houseBuilding", App::LevelPack::HOUSE_BUILDING}};
    for (const auto& [name, pack] : names) {
        LevelPackButtonScript* button = menu->GetPackButton(pack);
        // A pack counts as open when its button's unlocked set is switched on; a missing button or
        // set reads as closed.
        packs[name] = button && button->BtnSetWinterLevels_unlockedSet && button->BtnSetWinterLevels_unlockedSet->activeSelf();
    }
    l["packsOpen"] = std::move(packs);
    return l;
}

// Each goal of a house-building level: the house level it asks for, the level of the built house
// tower that meets it (0 while none does) and whether its icon is lit. The house towers claim
// the goals as the goal panel counts them, in build order.
Simulator::Json Simulator::GoalsState(GameManager& gm) {
    Json goals = Json::array();
    houseBuildingManager* panel = gm._houseBuildingManager.get();
    if (!panel) return goals;
    // One place per goal, 0 meaning unclaimed, which is why the search below takes only goals
    // still at 0.
    std::vector<int> counts(panel->goalsNeeded.size(), 0);
    for (const GameManager::ButtonTowerPair& pair : gm.buildTowers) {
        TowerScript* ts = pair.tower ? pair.tower->GetComponent<TowerScript>() : nullptr;
        if (!ts || !ts->collectingPower) continue;
        for (size_t g = 0; g < counts.size(); ++g)
            if (counts[g] == 0 && rules::Goals::Fits(panel->goalsNeeded[g], ts->collectedPower)) {
                counts[g] = ts->collectedPower;
                // A tower claims one goal at most: if two goals fit it, it takes the first and
                // leaves the second for a later tower.
                break;
            }
    }
    for (size_t g = 0; g < panel->goalsNeeded.size(); ++g) {
        Json goal;
        goal["target"] = panel->goalsNeeded[g];
        goal["count"] = counts[g];
        // Taken from the panel's own record, not from the count, so the two can differ until the
        // panel catches up. The size test covers a record shorter than the list of goals.
        goal["met"] = g < panel->oldGoalState.size() && panel->oldGoalState[g] == 1;
        goals.push_back(std::move(goal));
    }
    return goals;
}

// Builds the whole state afresh from the live objects. It must also work without a level
// controller, so values read from the manager have a fallback: 0, null or an empty list.
Simulator::Json Simulator::State(const std::string& action) const {
    GameManager* gm = Manager();
    Json s;
    s["format"] = 1;
    s["scene"] = engine_->scenes.GetActiveScene().name();
    s["action"] = action;
    s["settled"] = settled_;
    // The level's own clock when there is a level, otherwise the engine's; both are cut to
    // milliseconds, so 1.23456 gives 1.235.
    double time = gm ? gm->timeOnLevel : engine_->time.time;
    s["time"] = std::round(time * 1000.0) / 1000.0;
    s["won"] = IsWon();
    s["turn"] = gm ? gm->turnId : 0;
    s["built"] = gm ? gm->buildTowers.size() : 0;
    EventTriggerProxy* button = gm ? gm->towerButton.get() : nullptr;
    // -1 stands for no offer, whether the button is missing or locked, and becomes null below.
    // Type 0 is a real offer, hence the test for 0 or more.
    int offered = button && !button->locked ? TowerSpawnerPro::TowerTypeOf(button->towerPrefab) : -1;
    s["offered"] = offered >= 0 ? Json(offered) : Json(nullptr);
    InputHandler* keys = InputHandler::inst.value().get();
    if (keys && keys->isSelectingByHandler)
        s["held"] = Json{{"x", keys->curentlySelectedTile.x}, {"y", keys->curentlySelectedTile.y}};
    else
        s["held"] = nullptr;
    qv::GameObject* selected = keys ? keys->currentlySelectedButton.get() : nullptr;
    // A remembered button that is no longer shown is reported as null.
    s["selected"] = selected && selected->activeInHierarchy() ? Json(selected->name) : Json(nullptr);

    if (gm && gm->WinConditionIsHouses) s["goals"] = GoalsState(*gm);

    qv::GameObject* boardObject = qv::GameObject::FindWithTag("Tileset");
    if (Tileset* board = boardObject ? boardObject->GetComponent<Tileset>() : nullptr) {
        SimState::WriteBoard(*board, s);
        // The turn the action played: what moved and what the enemies did.
        if (options_.trace && board->model && board->model->depth() > depthBefore_)
            s["moves"] = SimState::TurnMoves(board->model->lastTurn().events);
    } else {
        // Keeps the four keys in place without a board, so a reader need not test for them.
        for (const char* key : {"board", "tiles", "houses", "mines"}) s[key] = Json::array();
    }
    // The hint shown about the board as it stands; after the action `hint` also when there is
    // none to show (null).
    const Hint* hint = Hint::instance.value().get();
    std::optional<HintAnswer> shown = hint ? hint->Showing() : std::nullopt;
    if (shown && shown->kind == HintAnswer::Kind::Place) s["hint"] = {{"place", {shown->x, shown->y}}};
    else if (shown && shown->kind == HintAnswer::Kind::Undo) s["hint"] = {{"undo", shown->undos}};
    else if (action == "hint") s["hint"] = nullptr;

    if (options_.log) {
        Json lines = Json::array();
        // Starts from logStart_ each time, so with a trace each state repeats the earlier lines
        // and adds the new ones.
        for (size_t i = logStart_; i < capture_->lines.size(); ++i) lines.push_back(capture_->lines[i].text);
        s["log"] = std::move(lines);
    }
    if (options_.progress) {
        Json p;
        if (SaveControl* store = SaveControl::instance ? SaveControl::instance.get() : nullptr) {
            p["lastWonLevel"] = store->LastWonLevel();
            p["strawberries"] = store->CountStrawberries();
            p["warpSwitchesUnlocked"] = store->warpSwitchesUnlocked;
            // The levels whose warp level was won and whose easter stone was found.
            auto taken = [](const std::vector<int32_t>& list) {
                // Turns a list of counts into the indices of those above 0: {0, 1, 0, 2} gives [1,
                // 3].
                Json levels = Json::array();
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i] > 0) levels.push_back(static_cast<int>(i));
                return levels;
            };
            p["warpsTaken"] = taken(SaveControl::warpGot);
            p["eastersFound"] = taken(SaveControl::easterGot);
            p["towersBuild"] = store->TowersBuild();
            p["packs"] = {{"winter", store->GetPackLevelUnlocked(App::LevelPack::WINTER)},
                          {"tileShifting", store->GetPackLevelUnlocked(App::LevelPack::TILE_SHIFTING)},
                          {"houseBuilding", store->GetPackLevelUnlocked(App::LevelPack::HOUSE_BUILDING)}};
        } else {
            // Null tells that there is no save store, as opposed to one without progress.
            p = nullptr;
        }
        s["progress"] = std::move(p);
        s["levelSelect"] = LevelSelectState();
    }
    return s;
}

// Returns 2 for a script or level that is refused and 0 otherwise, even if actions only led to
// warnings. The script is read before the simulator is made, so a mistyped action ends the run
// before any engine starts.
int Simulator::Run(const SimOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<std::vector<SimAction>> actions = SimAction::ParseList(options.actions, error);
    if (!actions) {
        err << "quorvane sim: " << error << "\n";
        return 2;
    }
    Simulator sim(options);
    if (!sim.Open(error)) {
        err << "quorvane sim: " << error << "\n";
        return 2;
    }
    std::string last = "open";
    // With a trace, the opened level gets a line of its own, so three actions give four lines.
    if (options.trace) out << sim.State(last).dump() << "\n";
    for (const SimAction& action : *actions) {
        sim.Perform(action);
        last = action.text;
        if (options.trace) out << sim.State(last).dump() << "\n";
    }
    // Without a trace there is a single line, for the state after the last action, or for "open"
    // when the script is empty.
    if (!options.trace) out << sim.State(last).dump() << "\n";
    return 0;
}

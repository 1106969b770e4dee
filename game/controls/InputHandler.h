#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UiEventHandler.h"
#include "game/controls/ControlBindings.h"
#include "game/controls/Squeeze.h"

namespace qv {
class ControllerPlayer;
class ControllerService;
class GameObject;
class Selectable;
}
class GameManager;
class LevelSelectMenu;
class Tile;
class TowerSpawnerPro;
class Vibration;

// Play without a pointer: keys and the game controller turn into the operations touch has. A
// sideways press takes the tower the tray offers and each further press moves it one tile over
// the board; place builds it there (through the one move command, with the drag's refusals),
// back sends it home or, with no tower in hand, undoes the last turn (held, it goes on undoing:
// the level restarts turn by turn). Up and down open the options and the level select, where a
// highlight cursor moves between the buttons and place presses the one under it. After each
// placement the controller rumbles.
//
// It sits on the level controller's object beside the drag controller.
class InputHandler : public qv::Component {
public:
    struct GridPosition {
        int x = 0;
        int y = 0;
        bool operator==(const GridPosition&) const = default;
    };

    // The first handler created; other screens ask it for the place and back keys.
    static qv::EngineWide<qv::Ref<InputHandler>> inst;
    // The bindings installed last.
    static qv::EngineWide<std::optional<ControlBindings>> installedBindings;
    // The controller service, set up once per engine by the first handler and kept.
    static qv::EngineWide<qv::ControllerService*> inputManagerInstance;
    // The platform's rumble; none means the SDL controller's.
    static qv::EngineWide<std::shared_ptr<Vibration>> vibration;

    static constexpr float VIBRATE_DELAY = 0.35f;
    static constexpr float VIBRATE_LEVEL = 0.5f;
    static constexpr float VIBRATE_TIME = 0.3f;
    static constexpr float STEP_TIME = 0.1f;
    // A cursor farther than this from its new button jumps instead of gliding.
    static constexpr float CURSOR_SNAP_DISTANCE = 700;

    // ---- Set on the scene object ----
    qv::Ref<qv::GameObject> cursor;
    qv::Ref<qv::GameObject> firstSelectedOptions;
    std::vector<qv::Ref<qv::Selectable>> firstSelectedLevelSelect;

    // ---- State ----
    qv::Ref<qv::GameObject> currentlySelectedButton;
    qv::Ref<TowerSpawnerPro> ts;
    qv::Ref<GameManager> gm;
    GridPosition movement;
    bool isSelectingByHandler = false;
    GridPosition curentlySelectedTile;
    qv::Ref<Tile> currentTile;
    qv::Ref<Tile> previousTile;
    qv::ControllerPlayer* player = nullptr;
    qv::Vec2 cursorScale{0, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The bindings: keys pressed in this frame, controller actions of player 0.
    bool ButtonPlace() const;
    bool ButtonBack() const;
    bool ButtonUp() const;
    bool ButtonDown() const;
    bool ButtonRight() const;
    bool ButtonLeft() const;
    bool ButtonOptions() const;
    bool ButtonLevelSelect() const;

    void VibrateDelayed(float delay, float level, float time);
    // Whether the tower held by key is still gliding to its tile.
    bool IsMovingTower() const { return towerMove_.IsActive(); }

    void HandleButtons();
    void MoveGameplaySelector(int x, int y);
    // Places the tower moved by key on the tile it is over.
    void PlaceTower();
    // Sends the tower moved by key back, or else undoes the last turn.
    void CancelOrReturn();
    void OpenOptions();
    void OpenLevelSelect();
    void HandleOptionsControls();
    // The button a move from `source` leads to: its neighbour in that direction, else its
    // alternative; `source` itself for no direction.
    qv::GameObject* GetSelectableOrAlternative(qv::GameObject* source, qv::MoveDirection direction,
                                               bool hasDirection) const;
    static qv::GameObject* GetAlternative(const std::vector<qv::Ref<qv::Selectable>>& list);
    static bool IsSelectableValidTarget(const qv::Selectable* selectable);
    void UpdateCursor(qv::GameObject& button);

    // The keys and buttons the player has chosen (or the defaults), made the ones that play.
    // Done once per engine by the first handler.
    static void InstallBindings();
    // These bindings play from now on (the options' controls panel, after a change).
    static void InstallBindings(const ControlBindings& bindings);
    // The bindings that play now.
    static ControlBindings Bindings();

private:
    void SetUpControllerInput();
    void GameplayControls();
    void HideCursor();
    void EndKeyMove();
    static bool TvBox();
    static LevelSelectMenu* Menus();
    // The window the cursor moves in now: the options or the level select; none when neither
    // is shown.
    qv::GameObject* OpenWindow() const;
    // Shown and not sliding away: a window asked to close takes no more presses.
    bool OptionsOpen();
    bool LevelsOpen();
    qv::Routine Vibrate(float delay, float level, float time);

    bool firstStep_ = false;
    bool optionsClosing_ = false;
    bool levelsClosing_ = false;
    qv::TweenHandle towerMove_;
    qv::TweenHandle cursorMove_;
    Squeeze::Handles cursorSqueeze_;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/board/TowerScript.h"
#include "game/content/TemplateRef.h"
#include "game/level/PlaceTower.h"

namespace qv {
class GameObject;
struct ObjectTemplate;
struct Sprite;
}
class EventTriggerProxy;
class GameManager;
class IsOverUI;
class LVLsettings;
class Tile;
class Tileset;

// The drag controller: turns the tower the button offers into a tower that follows the pointer
// over the board, shows on the board where it would act, and on the drop either builds it on
// the tile below or sends it back to the button. It also flies a built tower back to the
// button when its turn is undone.
//
// A drop is refused, and the tower flies back, when the pointer is over the interface (R1),
// when no tile is below it (R2), when the tile does not take a tower (R3, also every forced
// return) or when the tower's power would reach an enemy crystal (R4). A refused drop never
// changes the board.
class TowerSpawnerPro : public qv::Component {
public:
    enum class Haptic { Light, Heavy, Failure };

    static constexpr float LAND_TIME = 0.2f;
    static constexpr float RETURN_TIME = 0.5f;
    static constexpr float UNDO_RETURN_TIME = 0.3f;
    static constexpr float AUTO_MOVE_TIME = 1.5f;

    // Offset of the dragged tower from the pointer, so that a finger does not hide it.
    // Both class-wide within one engine.
    static qv::EngineWide<qv::Vec2> towerOffset;
    // A tower is being dragged now.
    static qv::EngineWide<bool> dragging;
    // The platform's haptics; none where there are none. Only called on iOS.
    static std::function<void(Haptic)> haptics;

    // By tower type. Left empty in content, the game's shared tower templates are used.
    std::vector<TemplateRef> towerPrefabs;
    TemplateRef towerExplosion;
    TemplateRef towerDust;
    TemplateRef towerPump;
    qv::Ref<GameManager> gameManager;
    qv::Ref<IsOverUI> isOverUI;
    // True while keyboard or controller navigation moves the tower; the pointer is then ignored.
    std::function<bool()> shouldBlockMouse;
    int towerGuiSorting = 101;
    std::vector<qv::Ref<Tile>> autoMoveTargets;
    float towerPlacementSqueezeStrength = 0.75f;
    qv::Ref<qv::GameObject> towerContainer;
    qv::Ref<Tileset> tileset;
    const qv::ObjectTemplate* draggedTowerPrefab = nullptr;
    qv::Ref<qv::GameObject> draggedTowerInstance;
    qv::Ref<EventTriggerProxy> draggedTowerOwner;
    std::vector<TowerScript::PowerOffset> powerOffsets;
    bool autoMove = false;
    qv::Ref<Tile> previouslyDraggedTile;
    float mix = 0;
    // What the last drop came to: built (None) or the refusal that sent the tower back.
    PlaceRefusal lastDrop = PlaceRefusal::None;

    void Start() override;
    void Update() override;

    // Forgets any drag and takes the level's auto-move targets (none without settings).
    void Reset(const LVLsettings* settings);
    void PickTower(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, int towerOrderId);
    void PlaceTower(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, bool forceReturn);
    // Builds the dragged tower on the tile below it, or sends it back.
    void PlaceOrReturnTower(bool forceReturn);
    // The same drop on a given tile instead of the one under the pointer (the move command);
    // what refused it, if anything.
    PlaceRefusal DropOn(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, Tile* tile);
    // Cancels the drag going on: true if a tower was sent back.
    bool ReturnTower();
    // Flies a tower back to the button and destroys it there (refused drops, undo).
    void ReturnTower(EventTriggerProxy& button, qv::GameObject& tower);
    bool isValidTowerPrafab(const qv::ObjectTemplate* prefab) const;
    static void ChangeDrawSorting(qv::GameObject& tower, const std::string& layer, int order);
    const qv::ObjectTemplate* GetPumpPrefab() const { return towerPump.get(); }
    // The tower type of a template: its index among the scene's drag controller's templates
    // (the game's shared towers when there is no drag controller); -1 for none or another.
    static int TowerTypeOf(const qv::ObjectTemplate* prefab);
    // The picture of a tower template: the sprite of its "Body" child, or none.
    static const qv::Sprite* BodySpriteOf(const qv::ObjectTemplate* prefab);
    // The power pattern of a tower template (its TowerScript's powerOffsets), or none.
    static std::vector<TowerScript::PowerOffset> PowerOffsetsOf(const qv::ObjectTemplate* prefab);

    void TriggerFeedbackLight();
    void TriggerFeedbackHeavy();
    void TriggerFeedbackFailure();

    // The pointer in the world, and whether it is over interface elements.
    qv::Vec3 PointerWorld() const;
    int PointerOverCount() const;

private:
    // The start of every drop: markers hidden, the drag over; the dragged tower, or none.
    qv::GameObject* BeginDrop();
    // Builds `tower` on `tile`, or sends it back with the refusal's effects.
    PlaceRefusal Decide(qv::GameObject& tower, Tile* tile, bool forceReturn);
    void Build(qv::GameObject& tower, Tile& tile);
    void Land(qv::Ref<qv::GameObject> tower, qv::Ref<Tile> tile, qv::Ref<EventTriggerProxy> owner);
    // The cancel itself: sends the dragged tower back, also at the end of an auto-move.
    bool ReturnDragged();
    void Feedback(Haptic kind);
    GameManager* Manager() const;

    qv::SequenceHandle pickFlash_;
    qv::TweenHandle autoMoveTween_;
};

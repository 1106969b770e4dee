#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "game/content/TemplateRef.h"

class GameManager;
class Tile;

// One piece of a sand worm: the head, or a body piece behind it. After each turn the head eats
// its way up to `moveCount` steps onto neighbouring tiles with a resource, trying its preferred
// direction first and turning clockwise after each failure; the body follows piece by piece.
// Each piece keeps the tiles it stood on, so undoing a turn steps every piece back by itself.
// A bomb knocks the whole worm out until the bomb is undone. Records grow with the turns played.
class Worm : public qv::Component {
public:
    static constexpr int MOVE_UP = 0;
    static constexpr int MOVE_RIGHT = 1;
    static constexpr int MOVE_DOWN = 2;
    static constexpr int MOVE_LEFT = 3;
    static constexpr int MOVES[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

    // The piece's looks.
    static constexpr int ANIM_STATE_HEAD_IDLE = 0;
    static constexpr int ANIM_STATE_HEAD_ATTACK = 1;
    static constexpr int ANIM_STATE_BODY_IDLE = 2;
    static constexpr int ANIM_STATE_BODY_MOVING = 3;

    // A step: movement, then eating or following.
    static constexpr float kMoveTime = 0.15f;
    static constexpr float kActTime = 0.35f;

    qv::Ref<GameManager> gm;
    TemplateRef sandExplosionPrefab;
    bool isHead = false;
    std::vector<qv::Ref<Worm>> segments; // the head's body pieces, front to tail
    int segmentId = 0;
    qv::Ref<Worm> head;
    int turnOrder = 0;
    qv::Ref<Tile> current;
    std::vector<qv::Ref<Tile>> visited;
    int moveCount = 2;
    int preferedMoveDir = MOVE_UP;
    std::vector<int32_t> turnMoves;
    std::vector<int32_t> turnMoveDir;
    int disabledOnTurn = -1;
    int animState = ANIM_STATE_HEAD_IDLE;

    // Shared by every worm: the tiles some head chose in turn `targetsTurn`.
    static qv::EngineWide<std::vector<qv::Ref<Tile>>> targets;
    static qv::EngineWide<int> targetsTurn;

    void Start() override;
    void OnDestroy() override;

    void Turn(int32_t turnId);
    void UndoTurn(int32_t turnId);
    void OnBombed();
    void OnUndoBombed();

    void FindCurrentTile();
    Tile* Current();
    Tile* FindHeadTarget(bool state);
    void MoveToTile(Tile& to, float duration, const qv::SequenceHandle& extra);
    void MoveBegin();
    void Enable();
    void Disable();
    void SetAnimState(int state);

private:
    int32_t& TurnSlot(std::vector<int32_t>& list, int32_t turnId);
    qv::SequenceHandle EatStep(Tile& target);
    qv::SequenceHandle FollowStep();

    qv::SequenceHandle movement_;
};

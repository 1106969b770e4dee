#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/content/TemplateRef.h"

namespace qv {
class Animator;
class GameObject;
}
class GameManager;
class HouseScript;
class Tile;
class Tileset;

// One piece of spreading creep on a tile. After every turn it tries to grow onto its four
// neighbours (above, below, right, left); creep that reaches a tile wipes its resource, and an
// unpowered house it reaches is creeped. It keeps what it did in each turn so that undoing the
// turn takes exactly that back. Records are kept per turn for as many turns as the level plays.
class CreepSpreading : public qv::Component {
public:
    // What this piece did in one turn.
    struct TurnChange {
        std::vector<qv::Ref<qv::GameObject>> childrenCreep;
        std::vector<qv::Ref<HouseScript>> creepedHouses;
    };

    TemplateRef creepPrefab;
    qv::Ref<GameManager> gm;
    qv::Ref<Tileset> tileset;
    qv::Ref<Tile> tile;
    std::vector<TurnChange> turnChanges;
    qv::Ref<qv::Animator> animator;

    void Start() override;
    void OnDestroy() override;

    void Turn(int32_t turnId);
    void UndoTurn(int32_t turnId);
    bool TrySpread(Tile& from, Tile* to, TurnChange& tc);
    qv::GameObject* SpawnCreep(Tile& from, Tile& to);

    static constexpr float kGrowTime = 0.5f;
    static constexpr float kRecedeTime = 0.3f;

private:
    TurnChange& RecordOf(int32_t turnId);
    // Takes a piece grown in an undone turn off its tile at once and lets it shrink away.
    static void Recede(qv::GameObject& piece);
};

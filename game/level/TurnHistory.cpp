/*
 * Keeps two stacks in step, the board's power levels and the houses' units, with one entry in each
 * per Save. To go back, KeepFirst cuts both to the wanted length, and Restore then writes the last
 * entry to the scene without removing it, so that entry still stands for the current state.
 */
#include "game/level/TurnHistory.h"

#include "engine/core/GameObject.h"
#include "game/board/HouseScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"

void TurnHistory::Clear() {
    backHistory.clear();
    houseHistory.clear();
}

void TurnHistory::Save(const Tileset* board, const std::vector<qv::Ref<qv::GameObject>>& houses) {
    // Starts as all zeros, so a cell without a tile, or a null board, is stored as 0.
    BoardSnapshot powers{};
    if (board) {
        // The snapshot holds 4 rows of 5; tiles beyond that are not recorded, and shorter rows
        // leave zeros.
        for (size_t r = 0; r < powers.size() && r < board->tiles.size(); ++r) {
            const auto& row = board->tiles[r].row;
            for (size_t c = 0; c < powers[r].size() && c < row.size(); ++c)
                if (row[c])
                    if (Tile* tile = row[c]->GetComponent<Tile>()) powers[r][c] = tile->powerLvl;
        }
    }
    backHistory.push_back(powers);
    HouseSnapshot units;
    for (const auto& house : houses) {
        HouseScript* script = house ? house->GetComponent<HouseScript>() : nullptr;
        // A missing house still gets an empty entry, so that index i means the same house here and
        // in Restore.
        units.push_back(script ? script->currentResources : std::vector<int32_t>{});
    }
    houseHistory.push_back(std::move(units));
}

bool TurnHistory::KeepFirst(size_t keep) {
    while (backHistory.size() > keep) backHistory.pop_back();
    while (houseHistory.size() > keep) houseHistory.pop_back();
    // Popping can only shorten: with 3 states, a keep of 2 leaves 2 and gives true, while a keep
    // of 5 leaves 3 and gives false.
    return backHistory.size() == keep && houseHistory.size() == keep;
}

void TurnHistory::Restore(Tileset* board, const std::vector<qv::Ref<qv::GameObject>>& houses) const {
    // Calling back() on an empty vector is undefined, so with no saved state the scene is left as
    // it is.
    if (backHistory.empty() || houseHistory.empty()) return;
    if (board) {
        const BoardSnapshot& powers = backHistory.back();
        // The tiles in the board's authored order; with a model each takes the level of the
        // cell it stands on from the model's board, which undo has already put back.
        for (size_t r = 0; r < powers.size() && r < board->tiles.size(); ++r) {
            const auto& row = board->tiles[r].row;
            for (size_t c = 0; c < powers[r].size() && c < row.size(); ++c) {
                Tile* tile = row[c] ? row[c]->GetComponent<Tile>() : nullptr;
                if (!tile) continue;
                int power = powers[r][c];
                // Looked up by the tile's own x and y rather than r and c, since a shifted tile no
                // longer stands at its authored place.
                if (board->model)
                    power = board->model->now().cells[static_cast<size_t>(rules::Board::Index(tile->x, tile->y))].power;
                tile->PowerChange(nullptr, power, true);
            }
        }
        board->SyncMinesWithModel();
    }
    // The model's board counts the houses' units; only a board without one takes them from
    // the snapshot.
    if (board && board->model) {
        board->SyncHousesWithModel();
        return;
    }
    const HouseSnapshot& units = houseHistory.back();
    for (size_t i = 0; i < houses.size() && i < units.size(); ++i) {
        HouseScript* script = houses[i] ? houses[i]->GetComponent<HouseScript>() : nullptr;
        if (!script) continue;
        script->currentResources = units[i];
        script->UpdateResources(0);
    }
}

#include "game/solver/Solver.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "game/rules/Rules.h"

namespace {

// The parts of a board that a move can change, as bytes: two boards with the same key play the
// same from here on.
std::string KeyOf(const rules::Board& b) {
    std::string key;
    key.reserve(sizeof(b.cells) + 8 * b.houseCount + 8 * b.mineCount + 4);
    for (const rules::Board::Cell& c : b.cells) {
        key += static_cast<char>(c.power);
        key += static_cast<char>(c.tower);
        key += static_cast<char>(c.pieces & 0xff);
        key += static_cast<char>(c.pieces >> 8);
        key += static_cast<char>(c.flags);
        key += static_cast<char>(c.collected);
        key += static_cast<char>(c.tile);
    }
    for (int h = 0; h < b.houseCount; ++h) {
        const rules::Board::House& house = b.houses[static_cast<size_t>(h)];
        key += static_cast<char>(house.energy);
        key += static_cast<char>(house.water);
        key += static_cast<char>(house.creeped);
    }
    for (int m = 0; m < b.mineCount; ++m) {
        const rules::Board::Mine& mine = b.mines[static_cast<size_t>(m)];
        key += static_cast<char>(mine.on);
        char powers[sizeof(mine.powers)];
        std::memcpy(powers, &mine.powers, sizeof(powers));
        key.append(powers, sizeof(powers));
    }
    // Creep acts in its order and worms by their pieces, direction and whether they are in play.
    key += static_cast<char>(b.creepCount);
    key.append(reinterpret_cast<const char*>(b.creep.data()), b.creepCount);
    for (int w = 0; w < b.wormCount; ++w) {
        const rules::Board::Worm& worm = b.worms[static_cast<size_t>(w)];
        key.append(reinterpret_cast<const char*>(worm.tiles.data()), worm.length);
        key += static_cast<char>(worm.dir);
        key += static_cast<char>(worm.out);
    }
    key += static_cast<char>(b.trayNext);
    return key;
}

struct Node {
    rules::Board board;
    int parent;
    int cell;
};

} // namespace

Solver::Result Solver::Solve(const rules::Board& start, uint64_t stateLimit) {
    Result result;
    std::vector<Node> nodes;
    std::unordered_set<std::string> seen;
    nodes.push_back({start, -1, -1});
    seen.insert(KeyOf(start));
    result.states = 1;
    auto pathTo = [&](int node) {
        std::vector<int> cells;
        for (int n = node; nodes[static_cast<size_t>(n)].parent >= 0; n = nodes[static_cast<size_t>(n)].parent)
            cells.insert(cells.begin(), nodes[static_cast<size_t>(n)].cell);
        return cells;
    };
    if (start.IsWon()) {
        result.solved = true;
        return result;
    }
    // Nodes are appended depth by depth, so walking them in order is breadth first.
    for (size_t at = 0; at < nodes.size(); ++at) {
        for (int cell = 0; cell < rules::Board::kCells; ++cell) {
            const rules::Placement move{rules::Board::X(cell), rules::Board::Y(cell)};
            const rules::Board& from = nodes[at].board;
            if (rules::Rules::Check(from, move)) continue;
            rules::Board next = rules::Rules::Play(from, move);
            if (!seen.insert(KeyOf(next)).second) continue;
            nodes.push_back({next, static_cast<int>(at), cell});
            ++result.states;
            if (next.IsWon()) {
                result.solved = true;
                result.cells = pathTo(static_cast<int>(nodes.size() - 1));
                return result;
            }
            if (result.states >= stateLimit) {
                result.exhausted = false;
                return result;
            }
        }
    }
    return result;
}

std::string Solver::ActionsOf(const std::vector<int>& cells) {
    std::string actions;
    for (int cell : cells)
        actions += (actions.empty() ? "" : "; ") + std::string("place ") + std::to_string(rules::Board::X(cell)) + " " +
                   std::to_string(rules::Board::Y(cell));
    return actions;
}

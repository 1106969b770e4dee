/*
 * Finds shortest solutions by playing the accepted placements layer by layer from the opening
 * board. Each board becomes a byte key, and a table maps the key to the node that recorded it
 * first, so a board met again is not expanded twice. Nodes keep one parent each, and further
 * equally short ways in are kept as extra edges when all solutions are wanted. Once a depth holds
 * a win, the parents give one solution, and parents and edges together give the counts and the
 * list. All this relies on nodes being stored in order of depth.
 */
#include "game/solver/Solver.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "game/rules/Rules.h"

namespace {

using rules::Board;

// The parts of a board that a move can change, as bytes: two boards with the same key play the
// same from here on.
std::string KeyOf(const Board& b) {
    // The order of the fields is fixed, and a field left out would merge boards that play
    // differently, so any new state a move can change must be added here.
    std::string key;
    key.reserve(sizeof(b.cells) + 3 * b.houseCount + 5 * b.mineCount + 2);
    for (const Board::Cell& c : b.cells) {
        key += static_cast<char>(c.power);
        key += static_cast<char>(c.tower);
        // The pieces take two bytes, low byte first: 0x0123 is stored as 0x23, then 0x01. One cast
        // to char would drop the upper half.
        key += static_cast<char>(c.pieces & 0xff);
        key += static_cast<char>(c.pieces >> 8);
        key += static_cast<char>(c.flags);
        key += static_cast<char>(c.collected);
        key += static_cast<char>(c.tile);
    }
    for (int h = 0; h < b.houseCount; ++h) {
        const Board::House& house = b.houses[static_cast<size_t>(h)];
        key += static_cast<char>(house.energy);
        key += static_cast<char>(house.water);
        key += static_cast<char>(house.creeped);
    }
    for (int m = 0; m < b.mineCount; ++m) {
        const Board::Mine& mine = b.mines[static_cast<size_t>(m)];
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
    key += static_cast<char>(b.enteredWarp);
    return key;
}

// One board reached, by the first placement that reached it.
struct Node {
    // Index in nodes_ of the board before this one; -1 marks the opening, where walks back stop.
    int32_t parent;
    int8_t cell;
    uint8_t depth;
};

// Another placement that reaches a board at the same depth as its first one.
struct Edge {
    // Both ends are indexes in nodes_, and the parent lies one depth above the child.
    int32_t child;
    int32_t parent;
    int8_t cell;
};

constexpr uint64_t kSaturated = UINT64_MAX;

// Compares before adding, so the sum cannot wrap: for the maximum less 1, plus 5, the test holds
// and the result stays at the maximum.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > kSaturated - b ? kSaturated : a + b; }

// The search's table of boards, and what it finds out about the shortest wins from it.
class Search {
public:
    explicit Search(const Solver::Options& options) : options_(options) {}

    // Runs once per Search object, since nodes, edges and wins pile up in its members. `solved` is
    // set for an opening that already meets the goal, or after a depth with a win has been gone
    // through.
    Solver::Result Run(const Board& start) {
        // The opening is node 0 and has the same index in seen_; later code tests for 0 to
        // recognise it.
        nodes_.push_back({-1, -1, 0});
        seen_.emplace(KeyOf(start), 0);
        result_.states = 1;
        result_.widths.push_back(1);
        if (Reached(start)) {
            result_.solved = true;
            won_.push_back(0);
            Finish();
            return result_;
        }
        std::vector<Board> layer{start};
        size_t layerBegin = 0;
        for (uint8_t depth = 1; !layer.empty(); ++depth) {
            std::vector<Board> next;
            const size_t nextBegin = nodes_.size();
            for (size_t i = 0; i < layer.size(); ++i) {
                // Board i of the layer is node layerBegin + i. This holds because `next` leaves
                // out winning boards alone, and a depth with a win is not followed by another
                // layer.
                if (!Expand(layer[i], static_cast<int32_t>(layerBegin + i), depth, nextBegin, next)) return result_;
                if (!won_.empty() && !options_.allShortest) break;
            }
            result_.widths.push_back(nodes_.size() - nextBegin);
            if (!won_.empty()) {
                result_.solved = true;
                Finish();
                return result_;
            }
            layer = std::move(next);
            layerBegin = nextBegin;
        }
        // No new boards were left to play from, so `exhausted` stays true and the lack of a win is
        // proved.
        return result_;
    }

private:
    bool Reached(const Board& board) const {
        return options_.goal == Solver::Options::Goal::SecretEnding ? board.SecretEndingStarted() : board.IsWon();
    }

    // Plays every placement from one board of the layer; false when the state limit is reached.
    bool Expand(const Board& from, int32_t at, uint8_t depth, size_t nextBegin, std::vector<Board>& next) {
        for (int cell : Solver::Moves(from)) {
            const Board board = rules::Rules::Play(from, {Board::X(cell), Board::Y(cell)});
            // The size of nodes_ is the index the new node is about to get. For a key already
            // present, emplace changes nothing and returns the older entry.
            auto [found, fresh] = seen_.emplace(KeyOf(board), static_cast<int32_t>(nodes_.size()));
            if (!fresh) {
                // Counted only when it is another shortest road to a board of this depth.
                if (options_.allShortest && static_cast<size_t>(found->second) >= nextBegin)
                    extra_.push_back({found->second, at, static_cast<int8_t>(cell)});
                continue;
            }
            nodes_.push_back({at, static_cast<int8_t>(cell), depth});
            ++result_.states;
            if (Reached(board)) {
                won_.push_back(found->second);
                // Returns before the limit is tested, so a win on the last permitted board still
                // counts in this mode.
                if (!options_.allShortest) return true;
            } else {
                next.push_back(board);
            }
            if (result_.states >= options_.stateLimit) {
                result_.exhausted = false;
                result_.widths.push_back(nodes_.size() - nextBegin);
                return false;
            }
        }
        return true;
    }

    // Follows the first parents back to the opening, which yields the cells last to first, hence
    // the reversal. The opening itself gives an empty list.
    std::vector<int> PathTo(int32_t node) const {
        std::vector<int> cells;
        for (int32_t n = node; nodes_[static_cast<size_t>(n)].parent >= 0; n = nodes_[static_cast<size_t>(n)].parent)
            cells.push_back(nodes_[static_cast<size_t>(n)].cell);
        std::reverse(cells.begin(), cells.end());
        return cells;
    }

    // Needs the winning depth complete when allShortest is set. Without it, the path to the first
    // win is the whole result.
    void Finish() {
        result_.cells = PathTo(won_.front());
        if (!options_.allShortest) return;
        // Sorted by child so that extrasOf can find a board's edges by binary search; the zeros in
        // its probe are not compared.
        std::sort(extra_.begin(), extra_.end(), [](const Edge& a, const Edge& b) { return a.child < b.child; });
        auto extrasOf = [&](int32_t child) {
            return std::equal_range(extra_.begin(), extra_.end(), Edge{child, 0, 0},
                                    [](const Edge& a, const Edge& b) { return a.child < b.child; });
        };
        // Roads from the opening to each board: a board's parents all lie on the depth before.
        std::vector<uint64_t> roads(nodes_.size(), 0);
        // One forward pass is enough because parents have lower indexes than children. If node 5
        // is reached from nodes 1 and 2, each with one road, it gets 1 + 1 = 2.
        roads[0] = 1;
        for (size_t n = 1; n < nodes_.size(); ++n) {
            roads[n] = roads[static_cast<size_t>(nodes_[n].parent)];
            auto [begin, end] = extrasOf(static_cast<int32_t>(n));
            for (auto e = begin; e != end; ++e) roads[n] = SaturatingAdd(roads[n], roads[static_cast<size_t>(e->parent)]);
        }
        // The boards on some shortest road, marked back from the wins.
        std::vector<bool> onRoad(nodes_.size(), false);
        // The wins all lie on the same depth, so their roads are equally long and can be added up.
        for (int32_t w : won_) {
            onRoad[static_cast<size_t>(w)] = true;
            result_.solutionCount = SaturatingAdd(result_.solutionCount, roads[static_cast<size_t>(w)]);
        }
        // Runs from the last node down, so a board has its mark from all its children before it
        // passes the mark on; it ends at node 1, as the opening has no parent.
        for (size_t n = nodes_.size(); n-- > 1;) {
            if (!onRoad[n]) continue;
            onRoad[static_cast<size_t>(nodes_[n].parent)] = true;
            auto [begin, end] = extrasOf(static_cast<int32_t>(n));
            for (auto e = begin; e != end; ++e) onRoad[static_cast<size_t>(e->parent)] = true;
        }
        // Kept by cell, so a first placement that leads to several wins counts once.
        std::vector<bool> firstCells(Board::kCells, false);
        for (size_t n = 1; n < nodes_.size() && nodes_[n].depth == 1; ++n)
            if (onRoad[n]) firstCells[static_cast<size_t>(nodes_[n].cell)] = true;
        // Two first placements can reach the same board; the second one exists as an edge from
        // node 0 and not as a node.
        for (const Edge& e : extra_)
            if (e.parent == 0 && onRoad[static_cast<size_t>(e.child)]) firstCells[static_cast<size_t>(e.cell)] = true;
        result_.winningFirstMoves = static_cast<int>(std::count(firstCells.begin(), firstCells.end(), true));
        // Every road back from each win, until enough are listed.
        std::vector<int> tail;
        // Goes from a win towards the opening, so `tail` holds the cells in reverse and is copied
        // back to front. The limit is tested on entry, which ends the remaining branches quickly
        // when the roads are many.
        std::function<void(int32_t)> walk = [&](int32_t n) {
            if (result_.solutions.size() >= options_.keepSolutions) return;
            if (n == 0) {
                result_.solutions.emplace_back(tail.rbegin(), tail.rend());
                return;
            }
            const Node& node = nodes_[static_cast<size_t>(n)];
            tail.push_back(node.cell);
            walk(node.parent);
            tail.pop_back();
            auto [begin, end] = extrasOf(n);
            for (auto e = begin; e != end; ++e) {
                tail.push_back(e->cell);
                walk(e->parent);
                tail.pop_back();
            }
        };
        for (int32_t w : won_) walk(w);
        // Orders the listed solutions by their cell indexes; when the limit was hit, these are the
        // ones the walk met first.
        std::sort(result_.solutions.begin(), result_.solutions.end());
    }

    const Solver::Options& options_;
    Solver::Result result_;
    std::vector<Node> nodes_;
    std::vector<Edge> extra_;
    std::vector<int32_t> won_;
    std::unordered_map<std::string, int32_t> seen_;
};

} // namespace

std::vector<int> Solver::Moves(const Board& board) {
    std::vector<int> moves;
    // Such a board is a dead end for the search: it stays counted as a state but adds nothing to
    // the next layer.
    if (board.enteredWarp != Board::kNone || board.SecretEndingStarted()) return moves;
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (!rules::Rules::Check(board, {Board::X(cell), Board::Y(cell)})) moves.push_back(cell);
    return moves;
}

Solver::Result Solver::Solve(const Board& start, const Options& options) { return Search(options).Run(start); }

Solver::Result Solver::Solve(const Board& start, uint64_t stateLimit) {
    Options options;
    options.stateLimit = stateLimit;
    return Solve(start, options);
}

// The separator goes before each placement but the first, so an empty list gives an empty string.
// StoredSolution writes this text and parses it again, so the two must agree on its form.
std::string Solver::ActionsOf(const std::vector<int>& cells) {
    std::string actions;
    for (int cell : cells)
        actions += (actions.empty() ? "" : "; ") + std::string("place ") + std::to_string(Board::X(cell)) + " " +
                   std::to_string(Board::Y(cell));
    return actions;
}

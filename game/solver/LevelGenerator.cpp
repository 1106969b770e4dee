/*
 * Makes random boards and keeps those with a single shortest solution that uses every tower and at
 * least one tempting first move that loses. Generate has a Layout draw a board as JSON, reads it
 * back through LevelFile and SolvableLevel, filters it with the solver and Traps, and sorts what
 * is left by score. The draws all come from one random generator seeded by the idea, so a draw
 * added, dropped or moved in Layout changes what the same seed gives from there on.
 */
#include "game/solver/LevelGenerator.h"

#include <algorithm>
#include <bit>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "game/board/LevelFile.h"
#include "game/rules/Rules.h"
#include "game/solver/SolvableLevel.h"

namespace {

using Json = nlohmann::ordered_json;
using rules::Board;

// Check's message spells these kinds out by hand, so a new kind has to be added there too.
const std::vector<std::string>& KnownPieces() {
    static const std::vector<std::string> kinds = {"rocks", "enemyCrystal", "mine", "toggleRocks", "water"};
    return kinds;
}

bool Uses(const LevelGenerator::Idea& idea, const std::string& kind) {
    return std::find(idea.pieces.begin(), idea.pieces.end(), kind) != idea.pieces.end();
}

// Lays out one random board of the idea as level text.
class Layout {
public:
    // Both are held by reference and must outlive the layout; each draw advances the caller's
    // generator, so the next Layout gets a different stream.
    Layout(const LevelGenerator::Idea& idea, std::mt19937& random) : idea_(idea), random_(random) {}

    Json Make(const std::string& name) {
        Json level;
        level["format"] = 1;
        level["scene"] = name;
        Json towers = Json::array();
        // There are always five slots, the unused ones -1: 3 towers of types 0 and 2 may give 2,
        // 0, 2, -1, -1.
        for (int i = 0; i < 5; ++i)
            towers.push_back(i < idea_.towers ? idea_.towerTypes[Pick(idea_.towerTypes.size())] : -1);
        level["settings"] = {{"levelName", name}, {"towers", towers}};
        const bool water = Uses(idea_, "water");
        std::array<std::array<char, 5>, 4> fields{};
        for (auto& row : fields) row.fill('.');
        const int energy = 1 + static_cast<int>(Pick(2));
        const int waters = water ? 1 + static_cast<int>(Pick(2)) : 0;
        // The fields come before any piece because NearField looks around them. The energy fields
        // are drawn first, so at least one E is on the board.
        for (int i = 0; i < energy + waters; ++i) {
            const int cell = FreeCell();
            taken_.insert(cell);
            fields_.push_back(cell);
            // The rows are written top down while y counts up: cell (1, 0) lands in the last row,
            // fields[3][1].
            fields[static_cast<size_t>(3 - Board::Y(cell))][static_cast<size_t>(Board::X(cell))] = i < energy ? 'E' : 'W';
        }
        Json rows = Json::array();
        for (const auto& row : fields) {
            std::string text;
            for (size_t x = 0; x < row.size(); ++x) text += std::string(x ? " " : "") + row[x];
            rows.push_back(text);
        }
        level["resources"] = rows;
        Json pieces = Json::array();
        const int houses = 1 + static_cast<int>(Pick(3));
        for (int h = 0; h < houses; ++h) {
            Json needs = Json::array();
            const int count = 1 + static_cast<int>(Pick(2));
            // Without water the needs are all 1, and no random number is drawn for them.
            for (int n = 0; n < count; ++n) needs.push_back(water && Pick(2) ? -1 : 1);
            pieces.push_back(Piece("house", {{"needs", needs}}, NearField()));
        }
        for (const std::string& kind : idea_.pieces) {
            // Water was already laid out as resource fields above; it is not a piece.
            if (kind == "water") continue;
            // From 0 to 2 of each kind, so a kind the idea names may be absent from a board.
            const int count = static_cast<int>(Pick(3));
            // In the towers' way, where they matter.
            for (int i = 0; i < count; ++i) pieces.push_back(Piece(kind, Json::object(), NearField()));
        }
        level["pieces"] = pieces;
        return level;
    }

private:
    // Both ends of the range are included, hence n - 1. n must be at least 1, as 0 would wrap
    // round to the largest size_t; Check refuses an empty list of tower types, and NearField tests
    // its list first.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // Draws until it hits a cell that is not taken, so it needs a free one to return.
    int FreeCell() {
        for (;;) {
            const int cell = static_cast<int>(Pick(Board::kCells));
            if (!taken_.count(cell)) return cell;
        }
    }
    // A free cell in line with a resource field, two cells away at most, where towers can
    // reach it; any free cell when there is none.
    int NearField() {
        // A cell near two fields is listed twice and so is twice as likely: with fields at (0, 0)
        // and (2, 0), cell (1, 0) is entered for each.
        std::vector<int> near;
        for (int field : fields_)
            for (int d = -2; d <= 2; ++d)
                for (int axis = 0; axis < 2; ++axis) {
                    const int x = Board::X(field) + (axis ? d : 0), y = Board::Y(field) + (axis ? 0 : d);
                    // The bounds are tested on x and y before the index is made, since an x past
                    // the edge could otherwise pass for a cell of another row.
                    const int cell = x >= 0 && x < Board::kWidth && y >= 0 && y < Board::kHeight ? Board::Index(x, y) : -1;
                    if (d != 0 && cell >= 0 && !taken_.count(cell)) near.push_back(cell);
                }
        return near.empty() ? FreeCell() : near[Pick(near.size())];
    }
    Json Piece(const std::string& kind, Json keys, int at = -1) {
        const int cell = at >= 0 ? at : FreeCell();
        taken_.insert(cell);
        Json piece = {{"kind", kind}, {"at", {Board::X(cell), Board::Y(cell)}}};
        for (auto& [key, value] : keys.items()) piece[key] = value;
        return piece;
    }

    const LevelGenerator::Idea& idea_;
    std::mt19937& random_;
    std::set<int> taken_;
    std::vector<int> fields_;
};

// A level file laid out as the shipped ones are: a line per resource row and per piece.
std::string Formatted(const Json& level) {
    // Put together by hand because an indented dump would spread each row and piece over several
    // lines. Just these five keys are written, so a key added in Make has to be added here as
    // well.
    std::string text = "{\n  \"format\": 1,\n  \"scene\": " + level["scene"].dump() + ",\n  \"settings\": " +
                       level["settings"].dump() + ",\n  \"resources\": [";
    const Json& rows = level["resources"];
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? ",\n                " : "") + rows[i].dump();
    text += "],\n  \"pieces\": [";
    const Json& pieces = level["pieces"];
    for (size_t i = 0; i < pieces.size(); ++i) text += std::string(i ? ",\n             " : "") + pieces[i].dump();
    return text + "]\n}";
}

// How much a board gives its houses now: lit markers, and powered houses counted again.
int Fed(const Board& b) {
    int fed = 0;
    // A powered house with 2 lit markers gives 3 and an unpowered one with 1 gives 1, so together
    // they make 4.
    for (int h = 0; h < b.houseCount; ++h) fed += std::popcount(b.LitMarkers(h)) + (b.HousePowered(h) ? 1 : 0);
    return fed;
}

// First placements that feed a house and after which no win is left.
int Traps(const Board& opening, uint64_t stateLimit) {
    int traps = 0;
    for (int cell : Solver::Moves(opening)) {
        const Board after = rules::Rules::Play(opening, {Board::X(cell), Board::Y(cell)});
        if (Fed(after) <= Fed(opening)) continue;
        const Solver::Result rest = Solver::Solve(after, stateLimit);
        // A search that stopped at its limit proves no loss, so it does not count as a trap.
        if (!rest.solved && rest.exhausted) ++traps;
    }
    return traps;
}

} // namespace

// Gives the first reason the idea cannot be used, or an empty string. Generate does not call it,
// so the caller has to do so first.
std::string LevelGenerator::Check(const Idea& idea) {
    if (idea.towers < 1 || idea.towers > 5) return "the number of towers must be 1 to 5";
    if (idea.towerTypes.empty()) return "no tower type to use";
    for (int type : idea.towerTypes)
        if (type < 0 || type > 6 || type == 3 || type == 4)
            return "tower type " + std::to_string(type) + " is not one the solver plays (0 to 2, 5 or 6)";
    for (const std::string& kind : idea.pieces)
        if (std::find(KnownPieces().begin(), KnownPieces().end(), kind) == KnownPieces().end())
            return "the piece kind '" + kind + "' is not one the generator lays out (rocks, enemyCrystal, mine, toggleRocks, water)";
    if (idea.tries < 1) return "the number of tries must be at least 1";
    return "";
}

std::vector<LevelGenerator::Candidate> LevelGenerator::Generate(const Idea& idea, const rules::LevelRules& towers,
                                                               int* boardsTried) {
    std::mt19937 random(idea.seed);
    std::vector<Candidate> found;
    std::set<std::string> seen;
    for (int attempt = 0; attempt < idea.tries; ++attempt) {
        if (boardsTried) *boardsTried = attempt + 1;
        const std::string name = "Gen" + std::to_string(idea.seed) + "_" + std::to_string(attempt);
        Json level = Layout(idea, random).Make(name);
        std::string error;
        std::optional<LevelFile> file = LevelFile::Parse(level.dump(), name + ".json", error);
        if (!file) continue;
        std::unique_ptr<SolvableLevel> model = SolvableLevel::Make(*file, towers, error);
        if (!model || model->opening.IsWon()) continue;
        Solver::Options options;
        // Every shortest win is asked for because the test for a single solution below reads
        // solutionCount.
        options.allShortest = true;
        options.keepSolutions = 1;
        options.stateLimit = idea.stateLimit;
        Solver::Result search = Solver::Solve(model->opening, options);
        if (!search.solved || search.solutionCount != 1) continue;
        // Each tower must be needed: a board offering 4 towers but won in 3 placements is dropped.
        if (static_cast<int>(search.cells.size()) != model->Towers()) continue;
        // Left until last because it runs a whole search for each first move that feeds a house.
        const int traps = Traps(model->opening, idea.stateLimit);
        if (traps == 0) continue;
        // The same board from another try is one candidate.
        Json board = level;
        // Both names contain the number of the try and would make every board look new. The pieces
        // are compared in order, so the same ones listed differently count as another board.
        board.erase("scene");
        board["settings"].erase("levelName");
        if (!seen.insert(board.dump()).second) continue;
        Candidate c;
        c.name = name;
        c.levelText = Formatted(level);
        c.solution = search.cells;
        c.search = search;
        c.traps = traps;
        // Traps weigh first and states break ties while they stay under a million: 2 traps with
        // 5,000 states score 2,005,000, ahead of 1 trap with 900,000 states at 1,900,000.
        c.score = static_cast<uint64_t>(traps) * 1'000'000 + search.states;
        found.push_back(std::move(c));
    }
    // Stable, so equal scores stay in the order they were tried.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // Cut after sorting so that the best remain; a keep of 0 or less leaves none.
    if (found.size() > static_cast<size_t>(std::max(0, idea.keep))) found.resize(static_cast<size_t>(std::max(0, idea.keep)));
    return found;
}

/*
 * Reads a level's JSON into a LevelFile, or refuses it with one message that names the file, the
 * key and the fault. Read loads the text from disk and hands it to Parse, which checks size and
 * depth, parses the JSON and passes each section to its own reader. The readers share one Checker,
 * return false at the first fault and write what they accept into the level. Rules that span
 * several pieces, such as one piece per slot on a cell, are checked in Parse itself. The ranges
 * enforced here are what lets LevelBuilder index its board without checks.
 */
#include "game/board/LevelFile.h"

#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonNumber.h"
#include "engine/content/JsonLimits.h"
#include "engine/content/JsonText.h"
#include "game/board/BoardTemplates.h"
#include "game/rules/PieceTable.h"

using nlohmann::json;

namespace {

// Tower types are numbered by the shared tower templates.
constexpr int kLastTowerType = static_cast<int>(BoardTemplates::kTowerTypes) - 1;

// FNV-1a over the text, 16 hex digits.
std::string TextDigest(const std::string& text) {
    // The digest covers the raw bytes, so a change in spacing alone gives another digest. The
    // multiplication is meant to wrap at 64 bits, which unsigned arithmetic defines. Reading each
    // byte as unsigned char keeps bytes above 127 from being sign-extended into the hash.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right with the lowest four bits each time, so small values keep their leading
    // zeros. A hash ending in 3f puts 'f' at index 15 and '3' at index 14.
    for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<size_t>(i)] = digits[hash & 15];
    return out;
}

// Collects the first fault found; every check after it is skipped.
class Checker {
public:
    explicit Checker(std::string file) : file_(std::move(file)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Returns false in every case, so a check can record its fault and leave with a single `return
    // Fail(...)`. A later fault does not replace the first.
    bool Fail(const std::string& key, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + key + ": " + what;
        return false;
    }

    // Turns a misspelt key into an error instead of a silently ignored setting. `where` is empty
    // for the top level, which gives "foo" rather than "settings.foo". The JSON library keeps
    // object keys sorted, so with several unknown keys the first by name is reported, not the
    // first in the file.
    bool OnlyKeys(const json& object, const std::string& where, std::set<std::string> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed.contains(it.key()))
                return Fail(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
        return true;
    }
    // Both bounds are inclusive. A number written as 3.0 is a floating-point value to the JSON
    // library and is refused. The range is tested on the long long before the cast, so a large
    // number cannot wrap into range. `out` is untouched on failure.
    bool Int(const json& v, const std::string& key, int& out, int min, int max) {
        if (!v.is_number_integer()) return Fail(key, "must be an integer");
        long long n = qv::WholeNumberOf(v);
        if (n < min || n > max)
            return Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        out = static_cast<int>(n);
        return true;
    }
    bool Bool(const json& v, const std::string& key, bool& out) {
        if (!v.is_boolean()) return Fail(key, "must be true or false");
        out = v.get<bool>();
        return true;
    }
    bool String(const json& v, const std::string& key, std::string& out) {
        if (!v.is_string()) return Fail(key, "must be a string");
        out = v.get<std::string>();
        return true;
    }
    // Accepts x from 0 to 4 and y from 0 to 3. Here y counts up from the bottom row, while
    // `resources` lists the top row first, so resources[0] belongs to y 3.
    bool CellOf(const json& v, const std::string& key, LevelFile::Cell& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            return Fail(key, "must be a cell [x, y]");
        long long x = qv::WholeNumberOf(v[0]), y = qv::WholeNumberOf(v[1]);
        if (x < 0 || x > 4 || y < 0 || y > 3)
            return Fail(key, "cell [" + std::to_string(x) + ", " + std::to_string(y) +
                                 "] is outside the 5 x 4 board");
        out = {static_cast<int>(x), static_cast<int>(y)};
        return true;
    }
    // An offset is relative to a piece, so negative parts are allowed. The limit of 9 reaches past
    // the board from any cell; whether the target lies on the board is not tested here.
    bool Offset(const json& v, const std::string& key, TowerScript::PowerOffset& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            return Fail(key, "must be an offset [ox, oy]");
        long long x = qv::WholeNumberOf(v[0]), y = qv::WholeNumberOf(v[1]);
        if (x < -9 || x > 9 || y < -9 || y > 9) return Fail(key, "offset is too far");
        out = {static_cast<int>(x), static_cast<int>(y)};
        return true;
    }
    // Replaces what `out` held, including a default set by the caller. An empty array passes, so a
    // caller that needs at least one entry must test for it, as ReadPiece does for houses.
    bool Needs(const json& v, const std::string& key, std::vector<int>& out) {
        if (!v.is_array()) return Fail(key, "must be an array of 1 or -1");
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number_integer() || (qv::WholeNumberOf(v[i]) != 1 && qv::WholeNumberOf(v[i]) != -1))
                return Fail(key + "[" + std::to_string(i) + "]", "must be 1 or -1");
            out.push_back(v[i].get<int>());
        }
        return true;
    }

private:
    std::string file_;
    std::string error_;
};

// Each setting is optional, and one that is absent keeps the value LevelFile starts with.
bool ReadSettings(Checker& c, const json& s, LevelFile& level) {
    if (!s.is_object()) return c.Fail("settings", "must be an object");
    if (!c.OnlyKeys(s, "settings",
                    {"levelName", "towers", "loopTowers", "windDirection", "edgeLoop",
                     "creepInterface", "isHouseBuildingLevel", "houseGoals", "autoMoveTargets"}))
        return false;
    // The JSON library's const operator[] requires the key to exist, so each lookup in these
    // readers comes after a `contains` test or a check that the key is required.
    if (s.contains("levelName") && !c.String(s["levelName"], "settings.levelName", level.levelName))
        return false;
    if (s.contains("towers")) {
        const json& t = s["towers"];
        if (!t.is_array() || t.size() > 5)
            return c.Fail("settings.towers", "must be an array of up to 5 tower types");
        // The size test above keeps the index within the five slots. A shorter array leaves the
        // remaining slots at their defaults.
        for (size_t i = 0; i < t.size(); ++i)
            if (!c.Int(t[i], "settings.towers[" + std::to_string(i) + "]", level.towers[i], -1, kLastTowerType))
                return false;
    }
    // Pairs each key with a pointer to its field, so the four flags share one check; a new flag
    // must also be added to the allowed keys above.
    for (auto [key, field] : {std::pair{"loopTowers", &level.loopTowers},
                              std::pair{"edgeLoop", &level.edgeLoop},
                              std::pair{"creepInterface", &level.creepInterface},
                              std::pair{"isHouseBuildingLevel", &level.isHouseBuildingLevel}})
        if (s.contains(key) && !c.Bool(s[key], std::string("settings.") + key, *field)) return false;
    if (s.contains("windDirection")) {
        const json& w = s["windDirection"];
        if (!w.is_array() || w.size() != 2 || !w[0].is_number() || !w[1].is_number())
            return c.Fail("settings.windDirection", "must be [x, y] numbers");
        // The wind pushes by whole tiles (each part truncated); it never reaches past the board.
        const double x = w[0].get<double>(), y = w[1].get<double>();
        // Written as "not within" so that a NaN, for which each comparison is false, is refused
        // too. The test applies to the value before truncation: a y of 3.5 is refused although it
        // would truncate to 3.
        if (!(std::abs(x) <= 4) || !(std::abs(y) <= 3))
            return c.Fail("settings.windDirection", "must be [x, y] with x from -4 to 4 and y from -3 to 3");
        level.windDirection = {static_cast<float>(x), static_cast<float>(y)};
    }
    if (s.contains("houseGoals")) {
        const json& g = s["houseGoals"];
        if (!g.is_array()) return c.Fail("settings.houseGoals", "must be an array of integers 1 to 3");
        // There is no limit on the number of goals; their order in the file is kept.
        for (size_t i = 0; i < g.size(); ++i) {
            int goal = 0;
            if (!c.Int(g[i], "settings.houseGoals[" + std::to_string(i) + "]", goal, 1, 3))
                return false;
            level.houseGoals.push_back(goal);
        }
    }
    if (s.contains("autoMoveTargets")) {
        const json& a = s["autoMoveTargets"];
        if (!a.is_array() || a.size() != 5)
            return c.Fail("settings.autoMoveTargets", "must be an array of 5 entries, each null or [x, y]");
        // The position in the array is the slot, so all five entries must be present and null
        // marks a slot without a target.
        for (size_t i = 0; i < 5; ++i) {
            if (a[i].is_null()) continue;
            LevelFile::Cell cell;
            if (!c.CellOf(a[i], "settings.autoMoveTargets[" + std::to_string(i) + "]", cell))
                return false;
            level.autoMoveTargets[i] = cell;
        }
    }
    return true;
}

bool ReadResources(Checker& c, const json& r, LevelFile& level) {
    if (!r.is_array() || r.size() != 4) return c.Fail("resources", "must be an array of 4 strings");
    for (size_t row = 0; row < 4; ++row) {
        std::string key = "resources[" + std::to_string(row) + "]";
        if (!r[row].is_string()) return c.Fail(key, "must be a string");
        std::string text = r[row].get<std::string>();
        // Five one-character tokens and four spaces make nine characters. Testing the length first
        // also keeps `text[i]` in range below.
        if (text.size() != 9) return c.Fail(key, "must be five tokens E, W or . separated by one space");
        for (size_t i = 0; i < 9; ++i) {
            char ch = text[i];
            // Odd positions must be spaces and even ones tokens, and half an even position is the
            // column. In "E . W . ." the 'W' stands at position 4, so it goes to column 2.
            bool good = i % 2 == 1 ? ch == ' ' : (ch == 'E' || ch == 'W' || ch == '.');
            if (!good) return c.Fail(key, "must be five tokens E, W or . separated by one space");
            if (i % 2 == 0) level.resources[row][i / 2] = ch;
        }
    }
    return true;
}

// Needs a house shows markers for, and so can match by type.
constexpr size_t kMostTypedNeeds = 3;

// What a piece is on its tile, for the rule that one cell holds one of each.
std::string SlotOf(const std::string& kind) {
    // Looks up twice: the kind's table entry gives its slot, which is itself a kind, and that
    // kind's name is the result. Kinds with the same slot therefore get the same string and cannot
    // share a cell. An unknown name is returned unchanged, but ReadPiece has refused those before
    // Parse calls this.
    const std::optional<rules::PieceKind> k = rules::PieceTable::Named(kind);
    return k ? std::string(rules::PieceTable::Of(rules::PieceTable::Of(*k).slot).name) : kind;
}

// Reads one entry of "pieces". The kind comes first because it decides which other keys are
// allowed. Then comes the cell, then one block per kind with its own keys. Optional keys that are
// absent leave the defaults of Piece. Only faults within the piece are found here; clashes with
// other pieces are left to Parse.
bool ReadPiece(Checker& c, const json& p, const std::string& key, LevelFile::Piece& piece) {
    if (!p.is_object()) return c.Fail(key, "must be an object");
    if (!p.contains("kind")) return c.Fail(key + ".kind", "is required");
    if (!c.String(p["kind"], key + ".kind", piece.kind)) return false;
    const std::optional<rules::PieceKind> kind = rules::PieceTable::Named(piece.kind);
    if (!kind) return c.Fail(key + ".kind", "unknown kind \"" + piece.kind + "\"");
    // "kind" and "at" belong to all pieces; the piece table decides the rest. A key that is valid
    // for another kind is refused here, so a "type" on a house is an error unless the table lists
    // it for houses.
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it.key() != "kind" && it.key() != "at" && !rules::PieceTable::Of(*kind).TakesKey(it.key()))
            return c.Fail(key + "." + it.key(), "unknown key");
    if (!p.contains("at")) return c.Fail(key + ".at", "is required");
    if (!c.CellOf(p["at"], key + ".at", piece.at)) return false;
    const std::string& k = piece.kind;

    if (k == "house" || k == "warpSwitch") {
        if (k == "house" && !p.contains("needs")) return c.Fail(key + ".needs", "is required");
        // A warp switch without "needs" wants one unit of energy. The line below replaces this
        // when the file gives its own list.
        if (k == "warpSwitch") piece.needs = {1};
        if (p.contains("needs") && !c.Needs(p["needs"], key + ".needs", piece.needs)) return false;
    }
    if (k == "house") {
        if (p.contains("size")) {
            const json& s = p["size"];
            // The allowed sizes have a gap at 0, so the plain range check of Int does not fit.
            if (!s.is_number_integer() ||
                (qv::WholeNumberOf(s) != 1 && qv::WholeNumberOf(s) != 2 && qv::WholeNumberOf(s) != 3 &&
                 qv::WholeNumberOf(s) != -1))
                return c.Fail(key + ".size", "must be one of 1, 2, 3, -1");
            piece.size = s.get<int>();
        }
        if (p.contains("creep") && !c.Bool(p["creep"], key + ".creep", piece.creep)) return false;
        if (p.contains("ignoreType") && !c.Bool(p["ignoreType"], key + ".ignoreType", piece.ignoreType))
            return false;
        if (p.contains("rocket") && !c.Bool(p["rocket"], key + ".rocket", piece.rocket)) return false;
        // A house with no needs would count as powered from the start and win the level with no
        // move; markers exist for at most three needs, so more must be counted without types.
        if (piece.needs.empty()) return c.Fail(key + ".needs", "must hold at least one need");
        // Must come after "ignoreType" has been read. Three needs pass either way; four pass when
        // the flag is true and are refused otherwise.
        if (piece.needs.size() > kMostTypedNeeds && !piece.ignoreType)
            return c.Fail(key + ".needs", "holds " + std::to_string(piece.needs.size()) +
                                              " needs: a house shows at most 3, so more need \"ignoreType\": true");
    }
    if (k == "toggleRocks" && p.contains("blocking") &&
        !c.Bool(p["blocking"], key + ".blocking", piece.blocking))
        return false;
    if (k == "mine") {
        // Without a pattern a mine reaches the four tiles next to it. A pattern in the file
        // replaces this set instead of adding to it, and an empty array leaves the mine with no
        // offsets.
        piece.pattern = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        if (p.contains("pattern")) {
            const json& pat = p["pattern"];
            if (!pat.is_array()) return c.Fail(key + ".pattern", "must be an array of [ox, oy]");
            piece.pattern.clear();
            for (size_t i = 0; i < pat.size(); ++i) {
                TowerScript::PowerOffset o;
                if (!c.Offset(pat[i], key + ".pattern[" + std::to_string(i) + "]", o)) return false;
                piece.pattern.push_back(o);
            }
        }
    }
    if (k == "tower") {
        if (!p.contains("type")) return c.Fail(key + ".type", "is required");
        // Starts at 0, unlike "settings.towers", which also accepts -1: a tower standing on the
        // board must have a real type.
        if (!c.Int(p["type"], key + ".type", piece.type, 0, kLastTowerType)) return false;
    }
    if (k == "worm") {
        if (!p.contains("cells")) return c.Fail(key + ".cells", "is required");
        const json& cells = p["cells"];
        if (!cells.is_array() || cells.empty())
            return c.Fail(key + ".cells", "must be an array of at least one cell");
        // Cells are listed head first, and LevelBuilder makes the first one the head. Each cell is
        // tested against those already accepted and then appended.
        for (size_t i = 0; i < cells.size(); ++i) {
            LevelFile::Cell cell;
            std::string ck = key + ".cells[" + std::to_string(i) + "]";
            if (!c.CellOf(cells[i], ck, cell)) return false;
            if (i > 0) {
                const LevelFile::Cell& prev = piece.cells.back();
                // The sum of both distances must be exactly 1, so parts join along an edge. From
                // [1, 2] the cell [2, 2] gives 1 and passes, while the diagonal [2, 3] gives 2 and
                // is refused.
                if (std::abs(prev.x - cell.x) + std::abs(prev.y - cell.y) != 1)
                    return c.Fail(ck, "must be next to the cell before it");
            }
            // This also bounds the length: the board has 20 cells, so a longer worm must repeat
            // one.
            for (const LevelFile::Cell& seen : piece.cells)
                if (seen == cell) return c.Fail(ck, "the worm crosses itself");
            piece.cells.push_back(cell);
        }
        // The list is known to hold at least one cell by now. Keeping "at" equal to the head means
        // code that reads either one gets the same cell.
        if (!(piece.cells[0] == piece.at)) return c.Fail(key + ".at", "must equal cells[0]");
        if (p.contains("turnOrder") && !c.Int(p["turnOrder"], key + ".turnOrder", piece.turnOrder, 0, 1000))
            return false;
        if (p.contains("moveCount") && !c.Int(p["moveCount"], key + ".moveCount", piece.moveCount, 0, 1000))
            return false;
    }
    // The number is required for warps and warp switches alike, so neither can fall back to a
    // default unnoticed.
    if (k == "warp" || k == "warpSwitch") {
        if (!p.contains("number")) return c.Fail(key + ".number", "is required");
        if (!c.Int(p["number"], key + ".number", piece.number, 0, 99)) return false;
    }
    if (k == "warpSwitch" && p.contains("forceEnabled") &&
        !c.Bool(p["forceEnabled"], key + ".forceEnabled", piece.forceEnabled))
        return false;
    return true;
}

// World points of the final level's pieces stay on the screen around the board.
constexpr double kMostWorldX = 6, kMostWorldY = 4;

// Unlike a cell, a world point may have fractions. Its limits are tested in double before
// narrowing to float, and the negated form refuses NaN as well.
bool ReadWorldPoint(Checker& c, const json& v, const std::string& key, qv::Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return c.Fail(key, "must be a world point [x, y]");
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!(std::abs(x) <= kMostWorldX) || !(std::abs(y) <= kMostWorldY))
        return c.Fail(key, "must be [x, y] with x from -6 to 6 and y from -4 to 4");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Fills a local copy and stores it at the end, so level.finalLevel is set only when the whole
// section is good. Parse relies on that to tell whether the level has a final part.
bool ReadFinalLevel(Checker& c, const json& f, LevelFile& level) {
    if (!f.is_object()) return c.Fail("finalLevel", "must be an object");
    if (!c.OnlyKeys(f, "finalLevel", {"statues", "underworld"})) return false;
    LevelFile::FinalLevel read;
    if (!f.contains("statues")) return c.Fail("finalLevel.statues", "is required");
    const json& statues = f["statues"];
    // The exact count also keeps the index into `read.statues` in range in the loop below.
    if (!statues.is_array() || statues.size() != LevelFile::FinalLevel::kStatues)
        return c.Fail("finalLevel.statues", "must be an array of 4 world points [x, y]");
    for (size_t i = 0; i < statues.size(); ++i)
        if (!ReadWorldPoint(c, statues[i], "finalLevel.statues[" + std::to_string(i) + "]", read.statues[i]))
            return false;
    // Optional: without the key the hidden structure keeps the default point of FinalLevel.
    if (f.contains("underworld") && !ReadWorldPoint(c, f["underworld"], "finalLevel.underworld", read.underworld))
        return false;
    level.finalLevel = read;
    return true;
}

// A level is a few kilobytes of shallow JSON.
const qv::JsonLimits kLimits{.maxBytes = 1024 * 1024, .maxDepth = 32};

} // namespace

// The length is counted in bytes, from 1 to 64. Dots, slashes and spaces are refused, so an
// accepted name holds no path separators or file extension.
bool LevelFile::IsSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast to unsigned char is required: std::isalnum has undefined behaviour for negative
    // values, which a plain char can hold.
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

std::optional<LevelFile> LevelFile::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    // Gives a folder its own clear message. The overload with an error code does not throw; if the
    // path does not exist, it returns false and the read below reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a level file";
        return std::nullopt;
    }
    std::string text;
    if (!kLimits.ReadFile(path, text, error)) {
        // ReadFile has put the bare reason in `error`; the path is added in front so the message
        // names its file.
        error = path + ": " + error;
        return std::nullopt;
    }
    return Parse(text, path, error);
}

std::optional<LevelFile> LevelFile::Parse(const std::string& text, const std::string& name,
                                          std::string& error) {
    // Repeated for text that did not come through Read, since Parse can be called directly. It
    // runs before the JSON is parsed, so text beyond the limits does not reach the parser.
    if (!kLimits.Check(text, error)) {
        error = name + ": (file): " + error;
        return std::nullopt;
    }
    Checker c(name);
    json root;
    if (std::string why; !qv::JsonText::Parse(text, root, why)) {
        error = name + ": " + why;
        return std::nullopt;
    }
    LevelFile level;
    level.file = name;
    level.digest = TextDigest(text);
    // Shared exit for faults found by the Checker. It copies the recorded message to the caller,
    // so a Fail must have happened before it is called.
    auto done = [&]() -> std::optional<LevelFile> {
        error = c.error();
        return std::nullopt;
    };
    if (!root.is_object()) {
        c.Fail("(file)", "must be a JSON object");
        return done();
    }
    // Checked before the required keys, so a misspelt "resorces" is reported as an unknown key
    // rather than as a missing "resources".
    if (!c.OnlyKeys(root, "", {"format", "scene", "settings", "resources", "pieces", "inactiveTiles", "finalLevel"}))
        return done();
    // The four sections that a level must have; the others may be left out. The check also
    // protects the lookups below: `root` is not const, and its operator[] would quietly add a null
    // entry for an absent key.
    for (const char* required : {"format", "scene", "settings", "resources"})
        if (!root.contains(required)) {
            c.Fail(required, "is required");
            return done();
        }
    int format = 0;
    // Minimum and maximum are both 1, so a file with another format number is refused before its
    // sections are read.
    if (!c.Int(root["format"], "format", format, 1, 1)) return done();
    if (!c.String(root["scene"], "scene", level.scene)) return done();
    if (!IsSceneName(level.scene)) {
        c.Fail("scene", "must be 1 to 64 letters, digits, '_' or '-'");
        return done();
    }
    if (!ReadSettings(c, root["settings"], level)) return done();
    if (!ReadResources(c, root["resources"], level)) return done();

    if (root.contains("pieces")) {
        const json& pieces = root["pieces"];
        if (!pieces.is_array()) {
            c.Fail("pieces", "must be an array of objects");
            return done();
        }
        // Holds a slot name and a cell for each place already taken. Pieces of different slots may
        // share a cell; two of the same slot may not.
        std::set<std::pair<std::string, std::pair<int, int>>> taken;
        for (size_t i = 0; i < pieces.size(); ++i) {
            std::string key = "pieces[" + std::to_string(i) + "]";
            Piece piece;
            if (!ReadPiece(c, pieces[i], key, piece)) return done();
            // A worm takes up all its cells, other pieces just the one they stand on.
            std::vector<Cell> cells = piece.kind == "worm" ? piece.cells : std::vector<Cell>{piece.at};
            for (const Cell& cell : cells) {
                // The insert both tests and records: its second result is false when the same slot
                // and cell were already there.
                if (!taken.insert({SlotOf(piece.kind), {cell.x, cell.y}}).second) {
                    c.Fail(key + ".at", "cell [" + std::to_string(cell.x) + ", " +
                                            std::to_string(cell.y) + "] already holds a " +
                                            SlotOf(piece.kind) + " piece");
                    return done();
                }
            }
            // Pieces keep the order of the file, and LevelBuilder makes them in that order.
            level.pieces.push_back(std::move(piece));
        }
    }
    if (root.contains("inactiveTiles")) {
        const json& inactive = root["inactiveTiles"];
        if (!inactive.is_array()) {
            c.Fail("inactiveTiles", "must be an array of [x, y]");
            return done();
        }
        for (size_t i = 0; i < inactive.size(); ++i) {
            Cell cell;
            std::string key = "inactiveTiles[" + std::to_string(i) + "]";
            if (!c.CellOf(inactive[i], key, cell)) return done();
            // A plain scan is enough, because without duplicates the list cannot grow beyond the
            // board's 20 tiles.
            for (const Cell& seen : level.inactiveTiles)
                if (seen == cell) {
                    c.Fail(key, "lists a tile twice");
                    return done();
                }
            level.inactiveTiles.push_back(cell);
        }
    }
    // Read before the final-switch check below, which needs both the pieces and this section,
    // whatever their order in the file.
    if (root.contains("finalLevel") && !ReadFinalLevel(c, root["finalLevel"], level)) return done();
    // The final switch starts the secret ending the final-level script plays.
    if (!level.finalLevel)
        for (size_t i = 0; i < level.pieces.size(); ++i)
            if (level.pieces[i].kind == "finalSwitch") {
                c.Fail("pieces[" + std::to_string(i) + "]", "is a final switch, and the level has no \"finalLevel\"");
                return done();
            }
    return level;
}

// The level file loader: any text is refused with a message naming the file, or it is a level
// that keeps the format's rules (tower types, cells on the board, the resource letters).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/board/LevelFile.h"

namespace {

bool OnBoard(const LevelFile::Cell& cell) { return cell.x >= 0 && cell.x <= 4 && cell.y >= 0 && cell.y <= 3; }

bool KeepsTheRules(const LevelFile& level) {
    if (!LevelFile::IsSceneName(level.scene)) return false;
    for (int type : level.towers)
        if (type < -1 || type > 6) return false;
    for (const auto& row : level.resources)
        for (char c : row)
            if (c != 'E' && c != 'W' && c != '.') return false;
    for (const LevelFile::Piece& piece : level.pieces) {
        if (!OnBoard(piece.at)) return false;
        for (const LevelFile::Cell& cell : piece.cells)
            if (!OnBoard(cell)) return false;
    }
    for (const LevelFile::Cell& cell : level.inactiveTiles)
        if (!OnBoard(cell)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = LevelFile::Parse(text, "fuzz.json", error);
    if (!level) {
        if (!error.starts_with("fuzz.json: ")) std::abort();
        return 0;
    }
    if (!KeepsTheRules(*level)) std::abort();
    return 0;
}

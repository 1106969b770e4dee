/*
 * Turns a refusal into a short English text. The strings are literals, so the returned pointers
 * stay valid and need no freeing.
 */
#include "game/rules/Refusal.h"

namespace rules {

const char* ReasonOf(Refusal refusal) {
    switch (refusal) {
    // No refusal gives an empty string, not null, so the result can be printed unchecked.
    case Refusal::None: return "";
    case Refusal::OverInterface: return "dropped over the interface";
    case Refusal::NoTile: return "no tile under the drop point";
    case Refusal::TileRefuses: return "the tile takes no tower: it is blocked or unpowered";
    case Refusal::EnemyInRange: return "the tower's power would reach an enemy crystal";
    case Refusal::NothingOffered: return "the tray has no tower left";
    case Refusal::LevelWon: return "the level is won";
    case Refusal::WarpTaken: return "a warp took the tower: the level is being left";
    case Refusal::EndingStarted: return "the secret ending has begun: the level is being left";
    }
    // Reached only by a value that matches no case above.
    return "";
}

const char* CheckResult::Reason() const { return ReasonOf(refusal); }

} // namespace rules

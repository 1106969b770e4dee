#pragma once

#include "engine/core/Component.h"
#include "game/board/LevelFile.h"

// The level file a level's objects were made from, kept on its "LVLmanager" object, so that
// what reasons about the level on the board model (the hint) starts from the same level the
// player sees.
class LevelSource : public qv::Component {
public:
    LevelFile level;
};

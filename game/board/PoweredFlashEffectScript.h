#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Tile;

// Marks a power-up flash; `tileParent` is the tile whose flash it is, when one is set.
class PoweredFlashEffectScript : public qv::Component {
public:
    qv::Ref<Tile> tileParent;
};

#pragma once

#include "engine/core/Component.h"

// A red crystal that no tower may power: a placement whose power would reach it is refused,
// and the crystal shows why with its warning.
class EnemyCrystal : public qv::Component {
public:
    // The warning: the animator's trigger "explode".
    void SpawnFX();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TowerScript;

// Placeholder: filled by the tile-shifting work (a resource that notices being pushed away from
// the tower standing on it). The board only hands it the tower built on its tile.
class CheckShiftResourceChange : public qv::Component {
public:
    qv::Ref<TowerScript> ts;
};

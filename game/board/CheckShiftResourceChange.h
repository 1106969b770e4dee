#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}
class TowerScript;

// Gives a resource its other look while a shifting tower stands on its tile: the gem or pool
// pressed into a ring round the tower's foot, the track its row or column slides on. The tile
// hands it the tower built there; once that tower is gone the usual look returns.
class CheckShiftResourceChange : public qv::Component {
public:
    qv::Ref<qv::GameObject> normalResource;
    qv::Ref<qv::GameObject> shiftResource;
    qv::Ref<TowerScript> ts;

    void Update() override;
    // Whether the tower on the tile shifts its line.
    bool UnderShiftingTower() const;
};

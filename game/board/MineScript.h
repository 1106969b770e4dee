#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HouseScript;
class TowerScript;

// A mine: switched on by the first power that reaches its tile, it then fires its own pattern
// with the type of its tile. Mines that switch each other on are linked, never in a cycle.
class MineScript : public qv::Component {
public:
    qv::Ref<HouseScript> houseScript;
    qv::Ref<TowerScript> towerScript;
    std::vector<qv::Ref<MineScript>> poweredBy;
    std::vector<qv::Ref<MineScript>> powers;

    void Awake() override;
    // Power from `source` (none for the level's content or a quiet restore) reached the tile.
    void PowerChange(TowerScript* source, int power, int tilePower);
    // Whether this mine's power already reaches `other` through the mines it switched on.
    bool Chained(const MineScript* other) const;
    // `from`'s power switched this mine on (a link), or water took that link away.
    void LinkFrom(MineScript& from);
    void UnlinkFrom(MineScript& from);
    // Switches the mine on or off without firing it: the board model fires mines and spreads
    // their power itself.
    void SetOn(bool on);

    HouseScript* House();

private:
    TowerScript* Tower();
};

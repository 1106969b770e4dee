/*
 * Fills in a house's needs and tallies them by type.
 */
#include "game/rules/LevelRules.h"

namespace rules {

bool LevelRules::HouseNeeds::Set(const int8_t* values, int n, bool ignore) {
    // A bad count returns before the reset, so the old needs stay; a good one also clears
    // warpSwitch.
    if (n < 0 || n > kMaxNeeds) return false;
    *this = HouseNeeds{};
    count = static_cast<uint8_t>(n);
    ignoreType = ignore;
    for (int i = 0; i < n; ++i) {
        needs[static_cast<size_t>(i)] = values[i];
        if (values[i] == 1) ++energyNeeds;
        if (values[i] == -1) ++waterNeeds;
    }
    return true;
}

} // namespace rules

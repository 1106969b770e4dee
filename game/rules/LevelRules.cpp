#include "game/rules/LevelRules.h"

namespace rules {

int LevelRules::HouseNeeds::Needing(int type) const {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (needs[static_cast<size_t>(i)] == type) ++n;
    return n;
}

} // namespace rules

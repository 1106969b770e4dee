#include "game/content/AppBuild.h"

#include <limits>

#include "engine/core/Log.h"

int32_t AppBuild::GetStrawToUnlockPack(int32_t pack) const {
    switch (pack) {
    case 1: return strawToUnlockWinter;
    case 2: return strawToUnlockShiftingPack;
    case 3: return strawToUnlockHousesPack;
    default:
        qv::Log::Error("Level pack not found");
        return std::numeric_limits<int32_t>::max();
    }
}

void AppBuild::SetStrawToUnlock(int32_t winter, int32_t houses, int32_t shifting) {
    strawToUnlockWinter = winter;
    strawToUnlockHousesPack = houses;
    strawToUnlockShiftingPack = shifting;
}

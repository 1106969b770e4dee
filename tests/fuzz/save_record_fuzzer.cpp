// The save record: any bytes are refused with a reason, or they read as a PlayerData that
// writes back to a record reading the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/progress/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerData loaded;
    std::string error;
    if (!PlayerData::FromBytes(std::span<const uint8_t>(data, size), loaded, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    PlayerData again;
    if (!PlayerData::FromBytes(loaded.ToBytes(), again, error) || !(again == loaded)) std::abort();
    return 0;
}

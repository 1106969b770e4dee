#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The stored progress record: what goes to the save file and to the cloud, in the engine's
// self-describing record format. A record read back may lack any of the three collectible
// lists; the store then keeps its own (SaveControl::ProcessPlayerData).
class PlayerData {
public:
    static constexpr const char* TYPE_NAME = "PlayerData";

    std::vector<int32_t> towersUsedToWin;
    std::optional<std::vector<int32_t>> strawberryGot;
    std::optional<std::vector<int32_t>> warpGot;
    std::optional<std::vector<int32_t>> easterGot;
    int32_t languageChosen = -1;
    int32_t ancientUpdateCheck = 0;
    bool warpSwitchesUnlocked = false;
    int32_t towersBuild = 0;
    int32_t winterLevelUnlocked = 0;
    int32_t houseBuildingPack = 0;
    int32_t tileShiftingPack = 0;

    // The whole stored form of the record.
    std::vector<uint8_t> ToBytes() const;
    // Reads one record. Damaged bytes, a record of another type, a field of the wrong type or
    // a record without `towersUsedToWin` are refused with the reason in `error`, and `out` is
    // left as it was. Fields that are missing keep their defaults; unknown fields are skipped.
    static bool FromBytes(std::span<const uint8_t> bytes, PlayerData& out, std::string& error);

    bool operator==(const PlayerData&) const = default;
};

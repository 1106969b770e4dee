/*
 * Reads, writes and sets aside the one save file, turning records into bytes and leaving all disk
 * work to the persistent folder. The store checks the name with IsUsable, clears leftovers, then
 * reads; when reading fails it calls KeepAside, which frees the name for the next Write.
 */
#include "game/progress/SaveFile.h"

#include <ctime>
#include <vector>

namespace {
// Bounds the search for a free name, so KeepAside ends.
constexpr int MAX_DAMAGED_NAMES = 1000;
}

bool SaveFile::IsUsable(std::string& error) const {
    std::string path;
    return folder_.PathOf(fileName_, path, error);
}

bool SaveFile::Exists() const { return folder_.Exists(fileName_); }

bool SaveFile::RemoveLeftovers(int& removed, std::string& error) {
    return folder_.RemoveLeftoverTemporaries(fileName_, removed, error);
}

// Fails alike for an unreadable file and for bytes that don't decode; `error` tells which.
bool SaveFile::Read(PlayerData& out, std::string& error) const {
    std::vector<uint8_t> bytes;
    if (!folder_.Read(fileName_, bytes, error, MAX_BYTES)) return false;
    return PlayerData::FromBytes(bytes, out, error);
}

bool SaveFile::Write(const PlayerData& data, std::string& error) {
    std::vector<uint8_t> bytes = data.ToBytes();
    return folder_.Write(fileName_, bytes, error);
}

std::string SaveFile::DamagedName(const std::string& fileName,
                                  std::chrono::system_clock::time_point when, int attempt) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = fileName + ".damaged-" + stamp;
    // The first attempt has no number, so the second candidate ends in "-2".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

bool SaveFile::KeepAside(std::string& keptAs, std::string& error,
                         std::chrono::system_clock::time_point now) {
    std::string from, to;
    if (!folder_.PathOf(fileName_, from, error)) return false;
    // `now` stays fixed, so candidates differ only in their number.
    for (int attempt = 1; attempt <= MAX_DAMAGED_NAMES; ++attempt) {
        std::string candidate = DamagedName(fileName_, now, attempt);
        if (!folder_.PathOf(candidate, to, error)) return false;
        // Skipping taken names keeps earlier damaged copies from being the rename's target.
        if (folder_.files().IsFile(to)) continue;
        // A failed rename ends the search, and `keptAs` stays unset.
        if (!folder_.files().Rename(from, to, error)) return false;
        keptAs = candidate;
        return true;
    }
    error = "no free name to keep '" + from + "' aside";
    return false;
}
